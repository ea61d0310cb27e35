// The interface tables of everything that crosses between a host and the
// engine server: the engine's IKBSTranslationEngine and
// IKBSDictionaryBrowsing, and the host's ITranslationSource,
// ITranslationSink and IDictionaryBrowseCallback that the engine calls back
// during a job. Both sides register them before any object crosses.
#ifndef SERVER_ENGINE_ENGINE_INTERFACE_TABLES_H_
#define SERVER_ENGINE_ENGINE_INTERFACE_TABLES_H_

namespace maravel {

// Registers the tables with the platform's COM (com_interface_table.h).
// Safe to call more than once.
void RegisterEngineInterfaceTables();

}  // namespace maravel

#endif  // SERVER_ENGINE_ENGINE_INTERFACE_TABLES_H_
