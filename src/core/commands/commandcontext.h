#pragma once

namespace velmora {

class CommandRunner;
class EntryModel;
class RecordStore;
class ScreenPort;
class TvelmoraDBFrm;

// What a command works on: the entry screen's model and screen, the record store, the data
// module, and the runner for the lines a command runs itself (branches, the on-close run).
struct CommandContext {
    EntryModel &model;
    ScreenPort &port;
    RecordStore &records;
    TvelmoraDBFrm *data = nullptr; // null where no command of the line needs the databases
    CommandRunner &runner;
};

} // namespace velmora
