#pragma once

namespace velmora {

class CommandRunner;
class ConditionEvaluator;
class EntryModel;
class RecordStore;
class ScreenPort;

// What a command works on: the entry screen's model and screen, the record store, the runner for
// the lines a command runs itself (branches, the on-close run) and the evaluator of "if"
// conditions.
struct CommandContext {
    EntryModel &model;
    ScreenPort &port;
    RecordStore &records;
    CommandRunner &runner;
    ConditionEvaluator &conditions;
};

} // namespace velmora
