#pragma once

namespace velmora {

class CommandRunner;
class ConditionEvaluator;
class EntryModel;
class RecordStore;
class ScreenPort;
class TvelmoraDBFrm;

// What a command works on: the entry screen's model and screen, the record store, the data
// module, the runner for the lines a command runs itself (branches, the on-close run) and the
// evaluator of "if" conditions.
struct CommandContext {
    EntryModel &model;
    ScreenPort &port;
    RecordStore &records;
    TvelmoraDBFrm *data = nullptr; // null where no command of the line needs the databases
    CommandRunner &runner;
    ConditionEvaluator &conditions;
};

} // namespace velmora
