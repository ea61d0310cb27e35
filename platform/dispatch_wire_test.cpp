/*
 * Sends values through a WireWriter and reads them back in the same process, with no connection in
 * between. One test follows a whole call, from the caller's arguments to the replaced string
 * coming home. The others check that unsupported kinds are refused when writing, that malformed
 * bytes are refused when reading, and that name lists keep their null entries.
 */
#include "platform/dispatch_wire.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/bstr.h"

namespace platform {
namespace {

// Objects inside VARIANTs cross as numbers in these tests.
DispatchCrossing NumberedObjects() {
  // The pointer's own value serves as the id, and no reference is counted. The arguments in these
  // tests hold no objects, so the hooks mainly fill the parameter.
  return DispatchCrossing{
      [](IDispatch* object) { return reinterpret_cast<uint64_t>(object); },
      [](uint64_t id) { return reinterpret_cast<IDispatch*>(id); }};
}

TEST(DispatchWireTest, ArgumentsCrossAndByReferenceValuesComeBack) {
  BSTR text = SysAllocString(u"кот");
  BSTR held = SysAllocString(u"old");
  // StoreReturnedRefs overwrites `held`, so the first pointer is kept here to be checked and freed
  // at the end.
  const BSTR old = held;
  VARIANT args[6];
  for (VARIANT& v : args) VariantInit(&v);
  args[0].vt = kVtBstr;
  args[0].bstr_value = text;
  args[1].vt = kVtI4;
  args[1].long_value = -5;
  args[2].vt = kVtUi1;
  args[2].byte_value = 200;
  args[3].vt = kVtBool;
  args[3].bool_value = kVariantTrue;
  args[4].vt = kVtBstr | kVtByRef;
  args[4].bstr_ref = &held;
  DISPID named[] = {7};
  // Six arguments, one of them named; args[5] stays as VariantInit left it and covers the empty
  // kind.
  DISPPARAMS params{args, named, 6, 1};

  WireWriter writer;
  ASSERT_TRUE(PutDispParams(writer, &params, NumberedObjects()));
  WireReader reader(writer.bytes());
  CrossedDispParams crossed;
  ASSERT_TRUE(crossed.Read(reader, NumberedObjects()));
  // Nothing may be left over: the reader must take exactly the bytes the writer made.
  EXPECT_TRUE(reader.AtEnd());
  DISPPARAMS* got = crossed.params();
  ASSERT_NE(got, nullptr);
  ASSERT_EQ(got->count, 6u);
  ASSERT_EQ(got->named_count, 1u);
  EXPECT_EQ(got->named_args[0], 7);
  EXPECT_EQ(BstrView(got->args[0].bstr_value), u"кот");
  EXPECT_EQ(got->args[1].long_value, -5);
  EXPECT_EQ(got->args[2].byte_value, 200);
  EXPECT_EQ(got->args[3].bool_value, kVariantTrue);
  EXPECT_EQ(got->args[5].vt, kVtEmpty);
  ASSERT_EQ(got->args[4].vt, kVtBstr | kVtByRef);
  EXPECT_EQ(BstrView(*got->args[4].bstr_ref), u"old");

  // The callee sets a new value, as a member with an out argument does.
  *got->args[4].bstr_ref = SysAllocString(u"new");
  // The new string went into storage owned by `crossed`, so `held` is still "old" until
  // StoreReturnedRefs runs.
  WireWriter back;
  crossed.PutReturnedRefs(back);
  WireReader back_reader(back.bytes());
  ReturnedRefs refs;
  ASSERT_TRUE(ReadReturnedRefs(back_reader, &params, &refs));
  EXPECT_TRUE(back_reader.AtEnd());
  StoreReturnedRefs(refs, &params);
  EXPECT_EQ(BstrView(held), u"new");
  // The old value is replaced, not freed: the caller still holds it.
  EXPECT_EQ(BstrView(old), u"old");
  SysFreeString(old);
  SysFreeString(held);
  SysFreeString(text);
}

TEST(DispatchWireTest, KindsThatCannotCrossAreRefusedBeforeAnything) {
  VARIANT arg;
  VariantInit(&arg);
  // An interface kind other than IDispatch falls to the default case of the kind check.
  arg.vt = kVtUnknown;
  DISPPARAMS params{&arg, nullptr, 1, 0};
  WireWriter writer;
  EXPECT_FALSE(PutDispParams(writer, &params, NumberedObjects()));
  VARIANT missing;
  VariantInit(&missing);
  // The kind itself may cross, but `bstr_ref` points to no string, so there is no value to send.
  missing.vt = kVtBstr | kVtByRef;
  params.args = &missing;
  EXPECT_FALSE(PutDispParams(writer, &params, NumberedObjects()));
}

TEST(DispatchWireTest, MalformedListsAreRefused) {
  // Builds a list that is present (flag 1) followed by 32-bit words: the argument count, the named
  // count, then ids and arguments.
  auto bytes = [](std::initializer_list<uint32_t> words) {
    WireWriter writer;
    writer.PutByte(1);
    for (uint32_t word : words) writer.PutUint32(word);
    return writer.bytes();
  };
  const struct {
    const char* what;
    std::vector<uint8_t> bytes;
  } kCases[] = {
      {"presence flag 2", {2}},
      {"more arguments than allowed", bytes({kMaxCrossingDispatchArgs + 1, 0})},
      {"more names than arguments", bytes({1, 2, 0, 0})},
      {"an argument cut short", bytes({1, 0, kVtI4})},
      {"an unknown kind", bytes({1, 0, 0x55, 0})},
      {"a by-reference kind other than text", bytes({1, 0, kVtI4 | kVtByRef, 1})},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    WireReader reader(c.bytes);
    CrossedDispParams crossed;
    EXPECT_FALSE(crossed.Read(reader, NumberedObjects()));
  }
  WireWriter names;
  names.PutByte(1);
  names.PutUint32(kMaxCrossingNames + 1);
  WireReader reader(names.bytes());
  CrossedNames crossed_names;
  EXPECT_FALSE(crossed_names.Read(reader));
}

TEST(DispatchWireTest, NamesCrossUpToTheirZero) {
  std::u16string first = u"Features";
  std::u16string second = u"options";
  OLECHAR* names[] = {first.data(), nullptr, second.data()};
  WireWriter writer;
  PutNames(writer, names, 3);
  WireReader reader(writer.bytes());
  CrossedNames crossed;
  ASSERT_TRUE(crossed.Read(reader));
  ASSERT_EQ(crossed.count(), 3u);
  EXPECT_EQ(std::u16string(crossed.names()[0]), u"Features");
  EXPECT_EQ(crossed.names()[1], nullptr);
  EXPECT_EQ(std::u16string(crossed.names()[2]), u"options");
  WireWriter none;
  // The count of 3 is ignored when the list itself is null.
  PutNames(none, nullptr, 3);
  WireReader none_reader(none.bytes());
  CrossedNames absent;
  ASSERT_TRUE(absent.Read(none_reader));
  EXPECT_EQ(absent.names(), nullptr);
}

}  // namespace
}  // namespace platform
