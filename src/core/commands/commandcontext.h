#pragma once

namespace velmora {

class CommandRunner;
class ConditionEvaluator;
class Downloader;
class EntryModel;
class FormulaEngine;
class RecordStore;
class ScreenPort;

// What a command works on: the entry screen's model and screen, the record store, the runner for
// the lines a command runs itself (branches, the on-close run), the evaluator of "if"
// conditions and the engines of calculations: the local one, and the server's in server mode
// (null when the screen has none), and the downloader of server files (null: none).
struct CommandContext {
    EntryModel &model;
    ScreenPort &port;
    RecordStore &records;
    CommandRunner &runner;
    ConditionEvaluator &conditions;
    FormulaEngine &localFormulas;
    FormulaEngine *serverFormulas = nullptr;
    Downloader *downloads = nullptr;
};

} // namespace velmora
