#pragma once

namespace velmora {

class HttpClient;
class TvelmoraDBFrm;
struct Session;
struct TerminalConfig;

// The parts of a running terminal that start-up makes once and hands to every screen: the
// program-wide session, the data module (the local and the server connection), the configuration
// that File_Open read last (each visit of the selection screen reads it again), and the run's one
// HTTP client for the server scripts and files (its cookies last for the run). Start-up owns them;
// they outlive every screen.
struct TerminalParts {
    Session &session;
    TvelmoraDBFrm &db;
    TerminalConfig &config;
    HttpClient &http;
};

} // namespace velmora
