/*
 * Exercises dispatch calls end to end through a small test interface, ICalls, and its
 * implementation Calls. DispatchTraits supplies the table that links names and ids to the members,
 * and the fixture's IdOf and Call go through the object's IDispatch as an outside caller would.
 * Calls records flags and objects that reach it, so a test can tell a refused call from one that
 * ran. Strings passed in stay owned by the test, while strings that come back must be freed by it.
 */
#include "platform/dispatch.h"

#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/com_object.h"

namespace platform {
namespace {

// A dispatch interface with one member of each argument kind.
class ICalls : public IDispatch {
 public:
  static constexpr IID kIid = MakeGuid("{6D0A6E51-7B43-4A0B-9C41-0F1E2D3C4B5A}");
  using Base = IDispatch;
  // [in] text, [in] count, [out, retval] result.
  virtual HRESULT Repeat(BSTR text, LONG count, BSTR* result) = 0;
  virtual HRESULT SetFlag(BYTE flag) = 0;
  virtual HRESULT Keep(IDispatch* object) = 0;
  // [out] by reference, not a return value: it is not the last argument.
  virtual HRESULT Split(BSTR* first, BSTR text) = 0;
  virtual HRESULT Throw() = 0;

 protected:
  ~ICalls() = default;
};

}  // namespace

// A specialisation has to sit in a namespace that encloses its template, so the unnamed namespace
// is closed around it. It stands before Calls so that it is known before anything instantiates it.
template <>
struct DispatchTraits<ICalls> {
  static DispatchTable Table() {
    // Static, because the returned span points at the array rather than holding a copy.
    static constexpr DispatchEntry kTable[] = {
        DispatchMember<&ICalls::Repeat>(u"Repeat", 1),
        DispatchMember<&ICalls::SetFlag>(u"SetFlag", 2),
        DispatchMember<&ICalls::Keep>(u"Keep", 3),
        DispatchMember<&ICalls::Split>(u"Split", 4),
        DispatchMember<&ICalls::Throw>(u"Throw", 5),
    };
    return kTable;
  }
};

namespace {

class Calls : public ComObjectRoot<ICalls> {
 public:
  HRESULT Repeat(BSTR text, LONG count, BSTR* result) override {
    // Refused before *result is set, so a failed call leaves no string to free.
    if (count < 0) return kEInvalidArg;
    std::u16string out;
    for (LONG i = 0; i < count; ++i) out += BstrView(text);
    *result = SysAllocStringLen(out.data(), static_cast<uint32_t>(out.size()));
    return kSOk;
  }
  HRESULT SetFlag(BYTE flag) override {
    flags.push_back(flag);
    return kSOk;
  }
  HRESULT Keep(IDispatch* object) override {
    // Kept without a reference, which is enough for comparing the pointer.
    kept = object;
    return kSOk;
  }
  HRESULT Split(BSTR* first, BSTR text) override {
    const std::u16string_view view = BstrView(text);
    *first = SysAllocStringLen(view.data(), view.empty() ? 0 : 1);
    return kSOk;
  }
  HRESULT Throw() override { throw std::runtime_error("member failed"); }

  std::vector<BYTE> flags;
  IDispatch* kept = nullptr;
};

// A variant of kind `type` holding `value` in `member`.
template <typename T>
VARIANT Variant(VARTYPE type, T VARIANT::*member, T value) {
  VARIANT v;
  VariantInit(&v);
  v.vt = type;
  v.*member = value;
  return v;
}
// The variant borrows the string; the tests leave its freeing to their UniqueBstr and do not clear
// the variant.
VARIANT Bstr(BSTR b) { return Variant(kVtBstr, &VARIANT::bstr_value, b); }
VARIANT Long(LONG value) { return Variant(kVtI4, &VARIANT::long_value, value); }
VARIANT Bool(VARIANT_BOOL value) { return Variant(kVtBool, &VARIANT::bool_value, value); }
VARIANT Byte(BYTE value) { return Variant(kVtUi1, &VARIANT::byte_value, value); }

class DispatchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    object_ = new Calls;
    // A new object starts at zero references, so this one is the fixture's and the Release in
    // TearDown gives it back.
    object_->AddRef();
  }
  void TearDown() override { object_->Release(); }

  DISPID IdOf(const char16_t* name) {
    OLECHAR* names[] = {const_cast<OLECHAR*>(name)};
    DISPID id = 0;
    EXPECT_EQ(dispatch()->GetIDsOfNames(kGuidNull, names, 1, 0, &id), kSOk);
    return id;
  }
  // Arguments given first to last; passed reversed, as callers do.
  HRESULT Call(DISPID id, std::vector<VARIANT> args, VARIANT* result,
               UINT* arg_error = nullptr) {
    // For Repeat, {text, 3} becomes args[0] = 3 and args[1] = text. The copies share the strings
    // and objects of the originals and are not cleared.
    std::vector<VARIANT> reversed(args.rbegin(), args.rend());
    DISPPARAMS params{reversed.data(), nullptr,
                      static_cast<UINT>(reversed.size()), 0};
    return dispatch()->Invoke(id, kGuidNull, 0, kDispatchMethod, &params,
                              result, nullptr, arg_error);
  }
  IDispatch* dispatch() { return object_; }

  Calls* object_ = nullptr;
};

TEST_F(DispatchTest, NamesAreFoundIgnoringCase) {
  const struct {
    const char16_t* name;
    DISPID id;
  } kCases[] = {{u"Repeat", 1}, {u"repeat", 1}, {u"REPEAT", 1},
                {u"setflag", 2}, {u"Split", 4}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::string(c.name, c.name + std::char_traits<char16_t>::length(c.name)));
    EXPECT_EQ(IdOf(c.name), c.id);
  }
}

TEST_F(DispatchTest, UnknownNamesAndArgumentNames) {
  // A prefix of Repeat, to catch a comparison that stops at the shorter name.
  OLECHAR* unknown[] = {const_cast<OLECHAR*>(u"Repea")};
  DISPID id = 0;
  EXPECT_EQ(dispatch()->GetIDsOfNames(kGuidNull, unknown, 1, 0, &id),
            kDispEUnknownName);
  EXPECT_EQ(id, kDispIdUnknown);

  OLECHAR* with_argument[] = {const_cast<OLECHAR*>(u"Repeat"),
                              const_cast<OLECHAR*>(u"count")};
  DISPID ids[2] = {0, 0};
  EXPECT_EQ(dispatch()->GetIDsOfNames(kGuidNull, with_argument, 2, 0, ids),
            kDispEUnknownName);
  EXPECT_EQ(ids[0], 1);
  EXPECT_EQ(ids[1], kDispIdUnknown);

  EXPECT_EQ(dispatch()->GetIDsOfNames(ICalls::kIid, unknown, 1, 0, &id),
            kDispEUnknownInterface);
}

TEST_F(DispatchTest, ArgumentsArriveInDeclarationOrderAndResultComesBack) {
  UniqueBstr text(SysAllocString(u"ab"));
  VARIANT result;
  VariantInit(&result);
  // Two arguments for a member that takes three: the missing last BSTR* is taken as the return
  // value and arrives in result.
  ASSERT_EQ(Call(IdOf(u"Repeat"), {Bstr(text.get()), Long(3)}, &result), kSOk);
  ASSERT_EQ(result.vt, kVtBstr);
  EXPECT_EQ(BstrView(result.bstr_value), u"ababab");
  EXPECT_EQ(VariantClear(&result), kSOk);
  EXPECT_EQ(result.vt, kVtEmpty);

  // The member's own failure comes back as it is; no result is left behind.
  EXPECT_EQ(Call(1, {Bstr(text.get()), Long(-1)}, &result), kEInvalidArg);
  EXPECT_EQ(result.vt, kVtEmpty);
  // Without a result variant the returned BSTR is freed (the leak checker
  // would catch it otherwise).
  EXPECT_EQ(Call(1, {Bstr(text.get()), Long(2)}, nullptr), kSOk);
}

TEST_F(DispatchTest, ByteAcceptsByteBoolAndSmallLong) {
  ASSERT_EQ(Call(2, {Byte(7)}, nullptr), kSOk);
  ASSERT_EQ(Call(2, {Bool(kVariantTrue)}, nullptr), kSOk);
  ASSERT_EQ(Call(2, {Bool(kVariantFalse)}, nullptr), kSOk);
  ASSERT_EQ(Call(2, {Long(1)}, nullptr), kSOk);
  // kVariantTrue is -1 but arrives as 1, not 255.
  EXPECT_EQ(object_->flags, (std::vector<BYTE>{7, 1, 0, 1}));
  // 99 is no valid index here, so a 0 afterwards shows that it was written.
  UINT arg_error = 99;
  EXPECT_EQ(Call(2, {Long(256)}, nullptr, &arg_error), kDispEOverflow);
  EXPECT_EQ(arg_error, 0u);
  EXPECT_EQ(object_->flags.size(), 4u);
}

TEST_F(DispatchTest, DispatchArgumentAndByReferenceOut) {
  VARIANT object;
  VariantInit(&object);
  object.vt = kVtDispatch;
  object.dispatch_value = dispatch();
  // The variant is not cleared afterwards, because it was given no reference of its own.
  ASSERT_EQ(Call(3, {object}, nullptr), kSOk);
  EXPECT_EQ(object_->kept, dispatch());

  UniqueBstr text(SysAllocString(u"xyz"));
  BSTR first = nullptr;
  VARIANT out;
  VariantInit(&out);
  out.vt = kVtBstr | kVtByRef;
  out.bstr_ref = &first;
  ASSERT_EQ(Call(4, {out, Bstr(text.get())}, nullptr), kSOk);
  // A by-reference variant owns nothing, so the string written to first needs an owner here.
  UniqueBstr owned(first);
  EXPECT_EQ(BstrView(first), u"x");
}

TEST_F(DispatchTest, BadCallsAreRefusedWithoutCallingTheMember) {
  UniqueBstr text(SysAllocString(u"ab"));
  VARIANT result;
  VariantInit(&result);
  UINT arg_error = 99;
  // Wrong kinds: the index names the argument in the reversed array.
  EXPECT_EQ(Call(1, {Long(1), Long(2)}, &result, &arg_error),
            kDispETypeMismatch);
  // The text is argument 0 of 2 and sits at slot 2 - 1 - 0 = 1. Conversion stops at this first
  // failure, so the other argument is not looked at.
  EXPECT_EQ(arg_error, 1u);
  EXPECT_EQ(Call(1, {Bstr(text.get()), Bstr(text.get())}, &result, &arg_error),
            kDispETypeMismatch);
  EXPECT_EQ(arg_error, 0u);
  // Too few and too many arguments.
  EXPECT_EQ(Call(1, {Bstr(text.get())}, &result), kDispEBadParamCount);
  EXPECT_EQ(Call(2, {Byte(1), Byte(2)}, &result), kDispEBadParamCount);
  // Split's BSTR* comes first, so it cannot be left out as a return value and two arguments are
  // needed.
  EXPECT_EQ(Call(4, {Bstr(text.get())}, &result), kDispEBadParamCount);
  // Unknown member, interface, flags; named arguments.
  EXPECT_EQ(Call(42, {}, &result), kDispEMemberNotFound);
  DISPPARAMS none{nullptr, nullptr, 0, 0};
  // Member 5 throws, so reaching it would give kDispEException instead of the code expected here.
  EXPECT_EQ(dispatch()->Invoke(5, ICalls::kIid, 0, kDispatchMethod, &none,
                               nullptr, nullptr, nullptr),
            kDispEUnknownInterface);
  EXPECT_EQ(dispatch()->Invoke(5, kGuidNull, 0, 0x4 /* property put */, &none,
                               nullptr, nullptr, nullptr),
            kDispEMemberNotFound);
  VARIANT flag = Byte(1);
  DISPID named = 0;
  DISPPARAMS with_name{&flag, &named, 1, 1};
  EXPECT_EQ(dispatch()->Invoke(2, kGuidNull, 0, kDispatchMethod, &with_name,
                               nullptr, nullptr, nullptr),
            kDispENoNamedArgs);
  EXPECT_TRUE(object_->flags.empty());
  EXPECT_EQ(result.vt, kVtEmpty);
}

TEST_F(DispatchTest, ExceptionInMemberStaysInside) {
  EXPECT_EQ(Call(5, {}, nullptr), kDispEException);
}

TEST_F(DispatchTest, PropertyGetIsAcceptedAndNoTypeInfo) {
  UniqueBstr text(SysAllocString(u"q"));
  // Already in reversed order, as Call is not used here: the count first, then the text.
  VARIANT args[2] = {Long(2), Bstr(text.get())};
  DISPPARAMS params{args, nullptr, 2, 0};
  VARIANT result;
  VariantInit(&result);
  ASSERT_EQ(dispatch()->Invoke(1, kGuidNull, 0, kDispatchPropertyGet, &params,
                               &result, nullptr, nullptr),
            kSOk);
  EXPECT_EQ(BstrView(result.bstr_value), u"qq");
  VariantClear(&result);

  UINT count = 5;
  EXPECT_EQ(dispatch()->GetTypeInfoCount(&count), kSOk);
  EXPECT_EQ(count, 0u);
  // Starts non-null so that the check below can see the failing call clear it; the pointer is not
  // followed.
  ITypeInfo* info = reinterpret_cast<ITypeInfo*>(1);
  EXPECT_TRUE(Failed(dispatch()->GetTypeInfo(0, 0, &info)));
  EXPECT_EQ(info, nullptr);
}

TEST_F(DispatchTest, VariantClearReleasesWhatItOwns) {
  // This extra reference is the one the variant takes over and VariantClear gives back.
  object_->AddRef();
  VARIANT v = Variant(kVtDispatch, &VARIANT::dispatch_value, dispatch());
  EXPECT_EQ(VariantClear(&v), kSOk);
  EXPECT_EQ(v.vt, kVtEmpty);
  // Only the fixture's reference is left.
  EXPECT_EQ(object_->AddRef(), 2u);
  // Undoes the AddRef that was made to read the count.
  object_->Release();

  // Has no by-reference bit and matches no known kind, so it reaches the default case.
  v.vt = 0x7FF;
  EXPECT_EQ(VariantClear(&v), kDispEBadVarType);
}

}  // namespace
}  // namespace platform
