/*
 * Describes the argument lists of the five interfaces that pass between host and engine, so that
 * the platform's COM can carry their calls. Each table function builds one static description from
 * the interface's id, its C++ type, the IDispatch description as its base, and one row per method.
 * RegisterEngineInterfaceTables hands the addresses of these statics to the platform; they are
 * built on first use and stay at the same place afterwards.
 */
#include "server/engine/engine_interface_tables.h"

#include <typeinfo>

#include "platform/com_interface_table.h"
#include "platform/dispatch.h"
#include "server/engine/host_interfaces.h"
#include "server/engine/translation_engine.h"

namespace maravel {

namespace {

using platform::ArgDescription;
using platform::ArgKind;
using platform::InterfaceDescription;

// The argument kinds the rows are put together from. An interface argument also names the id of
// the interface it is passed as, here IDispatch.
constexpr ArgDescription kText{ArgKind::kBstrIn};
constexpr ArgDescription kResult{ArgKind::kBstrOut};
constexpr ArgDescription kByte{ArgKind::kByteIn};
constexpr ArgDescription kDispatch{ArgKind::kInterfaceIn, platform::IDispatch::kIid};

// A row holds no method name, only argument kinds, so its position is what ties it to a method.
// Keep the rows in the order in which the interface declares its methods, and change both
// together.
const InterfaceDescription& EngineTable() {
  static const InterfaceDescription kTable{
      IKBSTranslationEngine::kIid,
      &typeid(IKBSTranslationEngine),
      &platform::DispatchDescription(),
      {
          {{kText, kResult}},                   // Features
          {{kText, kDispatch, kDispatch}},      // Translate
          {{kText, kText, kResult}},            // TranslateText
          {{kText, kText, kResult}},            // AlternateWords
          {{kText, kText, kText, kResult}},     // SetAlternateWord
          {{kText, kDispatch, kDispatch}},      // ScanSentences
      }};
  return kTable;
}

const InterfaceDescription& BrowsingTable() {
  static const InterfaceDescription kTable{
      IKBSDictionaryBrowsing::kIid,
      &typeid(IKBSDictionaryBrowsing),
      &platform::DispatchDescription(),
      {
          {{kText, kResult}},                // GetDictionaryMetaData
          {{kText, kText, kDispatch}},       // SearchDictionary
          {{kText, kResult}},                // GetFieldUINames
          {{kText, kResult}},                // GetDictionaryInfo
          {{kText, kText, kText, kResult}},  // UpdateEntry
          {{kText, kText}},                  // CreateDictionary
          {{kText, kText}},                  // DeleteDictionary
          {{kText, kText, kResult}},         // PrivateCommand
      }};
  return kTable;
}

// The interface has one method, which takes nothing and gives back a text. The nested braces are
// the list of methods, the method and its arguments.
const InterfaceDescription& SourceTable() {
  static const InterfaceDescription kTable{
      ITranslationSource::kIid, &typeid(ITranslationSource), &platform::DispatchDescription(), {{{kResult}}}};
  return kTable;
}

const InterfaceDescription& SinkTable() {
  static const InterfaceDescription kTable{
      ITranslationSink::kIid,
      &typeid(ITranslationSink),
      &platform::DispatchDescription(),
      {
          {{kText}},  // WriteText
          {{kByte}},  // Done
      }};
  return kTable;
}

const InterfaceDescription& BrowseCallbackTable() {
  static const InterfaceDescription kTable{
      IDictionaryBrowseCallback::kIid,
      &typeid(IDictionaryBrowseCallback),
      &platform::DispatchDescription(),
      {
          {{kText}},  // WriteEntry
          {{kByte}},  // Done
      }};
  return kTable;
}

}  // namespace

// Calling this again passes the same five addresses, because each table is a function's static.
void RegisterEngineInterfaceTables() {
  platform::RegisterInterfaceDescription(&EngineTable());
  platform::RegisterInterfaceDescription(&BrowsingTable());
  platform::RegisterInterfaceDescription(&SourceTable());
  platform::RegisterInterfaceDescription(&SinkTable());
  platform::RegisterInterfaceDescription(&BrowseCallbackTable());
}

}  // namespace maravel
