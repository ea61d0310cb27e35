/*
 * Runs activation end to end inside one process: a Widget class is registered through
 * ClassFactory, created through CoCreateInstance, and then suspended, revoked or asked for
 * wrongly. The fixture enters the MTA and registers before each of its tests, and at the end
 * checks that no widget and no additional module lock is left. The later tests cover calls made
 * without an apartment and the two ways to get a CLSID, the ProgID one against a registry in a
 * temporary folder.
 */
#include "platform/class_table.h"

#include <atomic>
#include <cstring>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "platform/registry.h"
#include "platform/testing/temp_folder.h"

namespace platform {
namespace {

// A minimal interface to ask for; a correct Answer through the returned pointer shows that it
// really leads to a Widget.
class IWidget : public IDispatch {
 public:
  static constexpr IID kIid = MakeGuid("{3E4F5061-7283-494A-B5B6-C7D8E9FA0B1C}");
  using Base = IDispatch;
  virtual LONG Answer() = 0;

 protected:
  ~IWidget() = default;
};

}  // namespace

// Placed outside the unnamed namespace because a template can be specialized only in a namespace
// that encloses it, and ahead of Widget so the specialization is known before the class is built
// on IWidget.
template <>
struct DispatchTraits<IWidget> {
  static DispatchTable Table() { return {}; }
};

namespace {

// Raised by Widget's constructor and lowered by its destructor, so a value other than 0 after the
// releases means a leaked object. Atomic because one test creates its widget on another thread.
std::atomic<int> live_widgets{0};

class Widget : public ComObjectRoot<IWidget> {
 public:
  Widget() { live_widgets.fetch_add(1); }
  LONG Answer() override { return 42; }

 protected:
  ~Widget() override { live_widgets.fetch_sub(1); }
};

constexpr CLSID kWidgetClass = MakeGuid("{4F506172-8394-4A5B-86C7-D8E9FA0B1C2D}");
constexpr CLSID kOtherClass = MakeGuid("{50617283-94A5-4B6C-97D8-E9FA0B1C2D3E}");

// The test's thread in the MTA, one registered widget factory, and the
// registration undone at the end.
class ClassTableTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(CoInitializeEx(nullptr, kCoinitMultithreaded), kSOk);
    factory_ = new ClassFactory<Widget>;
    // The fixture's own reference, which keeps the factory alive after a test revokes the
    // registration. With the table's reference the count is now 2.
    factory_->AddRef();
    ASSERT_EQ(CoRegisterClassObject(kWidgetClass, factory_, kClsCtxLocalServer,
                                    kRegClsMultipleUse, &cookie_),
              kSOk);
    EXPECT_NE(cookie_, 0u);
    // Read after registration, so the tests compare against whatever was already held instead of
    // assuming 0.
    module_locks_ = GetComModule().LockCount();
  }
  void TearDown() override {
    // A test that revokes the registration itself sets cookie_ to 0; revoking again here would
    // answer kCoEObjNotReg.
    if (cookie_ != 0) {
      EXPECT_EQ(CoRevokeClassObject(cookie_), kSOk);
    }
    factory_->Release();
    EXPECT_EQ(live_widgets.load(), 0);
    EXPECT_EQ(GetComModule().LockCount(), module_locks_);
    // Last, because CoRevokeClassObject above needs a thread that is usable for COM.
    CoUninitialize();
  }

  HRESULT Create(IWidget** widget, DWORD context = kClsCtxAll,
                 const CLSID& clsid = kWidgetClass) {
    return CoCreateInstance(clsid, nullptr, context, IWidget::kIid,
                            reinterpret_cast<void**>(widget));
  }

  ClassFactory<Widget>* factory_ = nullptr;
  DWORD cookie_ = 0;
  LONG module_locks_ = 0;
};

TEST_F(ClassTableTest, CreatesThroughTheRegisteredFactory) {
  IWidget* widget = nullptr;
  ASSERT_EQ(Create(&widget), kSOk);
  ASSERT_NE(widget, nullptr);
  EXPECT_EQ(widget->Answer(), 42);
  EXPECT_EQ(live_widgets.load(), 1);
  // A live object holds the module.
  EXPECT_EQ(GetComModule().LockCount(), module_locks_ + 1);

  IWidget* second = nullptr;
  ASSERT_EQ(Create(&second), kSOk);  // multiple use
  EXPECT_NE(second, widget);
  second->Release();
  widget->Release();
  EXPECT_EQ(live_widgets.load(), 0);
  EXPECT_EQ(GetComModule().LockCount(), module_locks_);
}

TEST_F(ClassTableTest, ContextAndClassMustMatch) {
  // The fixture registers for 0x4 only. Asking for 0x1 shares no bit with that and does not allow
  // a local server either, so the search ends there. The unregistered class is asked for with
  // 0x17, which includes 0x4, so that case also goes through ActivateLocalServer.
  struct Case {
    const char* name;
    CLSID clsid;
    DWORD context;
    HRESULT expected;
  } const kCases[] = {
      {"local server", kWidgetClass, kClsCtxLocalServer, kSOk},
      {"all contexts", kWidgetClass, kClsCtxAll, kSOk},
      {"in-process only", kWidgetClass, kClsCtxInprocServer, kRegDbEClassNotReg},
      {"unregistered class", kOtherClass, kClsCtxAll, kRegDbEClassNotReg},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    // Starts as a non-null junk pointer, so the null check below proves that the failing call
    // cleared it.
    IWidget* widget = reinterpret_cast<IWidget*>(1);
    EXPECT_EQ(Create(&widget, c.context, c.clsid), c.expected);
    if (Succeeded(c.expected)) {
      ASSERT_NE(widget, nullptr);
      widget->Release();
    } else {
      EXPECT_EQ(widget, nullptr);
    }
  }
}

// The second call passes factory_ merely as some non-null outer object; it is refused before a
// Widget is built.
TEST_F(ClassTableTest, FactoryRefusalsLeaveNothingAlive) {
  void* object = reinterpret_cast<void*>(1);
  // An interface the class lacks: the object made for the question is gone.
  EXPECT_EQ(CoCreateInstance(kWidgetClass, nullptr, kClsCtxAll,
                             IClassFactory::kIid, &object),
            kENoInterface);
  EXPECT_EQ(object, nullptr);
  EXPECT_EQ(live_widgets.load(), 0);
  // Aggregation is not offered.
  EXPECT_EQ(CoCreateInstance(kWidgetClass, factory_, kClsCtxAll, IWidget::kIid,
                             &object),
            kClassENoAggregation);
  EXPECT_EQ(CoCreateInstance(kWidgetClass, nullptr, kClsCtxAll, IWidget::kIid,
                             nullptr),
            kEPointer);
}

TEST_F(ClassTableTest, RegistrationRules) {
  // Starts at 77 to show that a refused registration resets the cookie to 0.
  DWORD cookie = 77;
  EXPECT_EQ(CoRegisterClassObject(kWidgetClass, factory_, kClsCtxLocalServer,
                                  kRegClsMultipleUse, &cookie),
            kCoEObjIsReg);
  EXPECT_EQ(cookie, 0u);
  EXPECT_EQ(CoRegisterClassObject(kOtherClass, nullptr, kClsCtxLocalServer,
                                  kRegClsMultipleUse, &cookie),
            kEInvalidArg);
  EXPECT_EQ(CoRegisterClassObject(kOtherClass, factory_, kClsCtxLocalServer,
                                  0 /* single use */, &cookie),
            kEInvalidArg);
  EXPECT_EQ(CoRevokeClassObject(0xDEAD), kCoEObjNotReg);

  // The table holds a reference of its own until revocation.
  EXPECT_EQ(factory_->AddRef(), 3u);
  factory_->Release();
  ASSERT_EQ(CoRevokeClassObject(cookie_), kSOk);
  EXPECT_EQ(CoRevokeClassObject(cookie_), kCoEObjNotReg);
  // Tells TearDown that nothing is left to revoke.
  cookie_ = 0;
  EXPECT_EQ(factory_->AddRef(), 2u);
  factory_->Release();
  IWidget* widget = nullptr;
  EXPECT_EQ(Create(&widget), kRegDbEClassNotReg);
}

TEST_F(ClassTableTest, SuspendedClassesRefuseAndRevokedCanRegisterAgain) {
  IWidget* before = nullptr;
  ASSERT_EQ(Create(&before), kSOk);
  ASSERT_EQ(CoSuspendClassObjects(), kSOk);
  IWidget* widget = nullptr;
  EXPECT_EQ(Create(&widget), kCoEServerStopping);
  EXPECT_EQ(widget, nullptr);
  // Objects made before stay usable.
  EXPECT_EQ(before->Answer(), 42);

  // Revoking removes the suspended entry, and the new registration starts unsuspended, so creation
  // works again without CoResumeClassObjects. The new cookie replaces the old one for TearDown.
  ASSERT_EQ(CoRevokeClassObject(cookie_), kSOk);
  ASSERT_EQ(CoRegisterClassObject(kWidgetClass, factory_, kClsCtxLocalServer,
                                  kRegClsMultipleUse, &cookie_),
            kSOk);
  ASSERT_EQ(Create(&widget), kSOk);
  widget->Release();
  before->Release();
}

TEST_F(ClassTableTest, CreatedObjectOutlivesItsRegistration) {
  IWidget* widget = nullptr;
  ASSERT_EQ(Create(&widget), kSOk);
  // Revoking releases only the class object. The widget has its own references, so it must go on
  // answering.
  ASSERT_EQ(CoRevokeClassObject(cookie_), kSOk);
  cookie_ = 0;
  EXPECT_EQ(widget->Answer(), 42);
  widget->Release();
}

TEST_F(ClassTableTest, LockServerHoldsTheModule) {
  EXPECT_EQ(factory_->LockServer(kTrue), kSOk);
  EXPECT_EQ(GetComModule().LockCount(), module_locks_ + 1);
  EXPECT_EQ(factory_->LockServer(kFalse), kSOk);
  EXPECT_EQ(GetComModule().LockCount(), module_locks_);
}

TEST_F(ClassTableTest, AnotherThreadOfTheApartmentCreatesToo) {
  // A plain variable is enough: the other thread writes it and this one reads it only after join.
  LONG answer = 0;
  std::thread host([&] {
    // Not entered itself: the test's thread keeps the MTA alive.
    IWidget* widget = nullptr;
    EXPECT_EQ(Create(&widget), kSOk);
    if (widget != nullptr) {
      answer = widget->Answer();
      widget->Release();
    }
  });
  host.join();
  EXPECT_EQ(answer, 42);
}

TEST(ClassTableOutsideComTest, CallsNeedAnApartment) {
  // Depends on the fixture tests having left the MTA; if one did not, the calls below would
  // succeed or fail for other reasons.
  ASSERT_FALSE(IsComUsable()) << "a thread was left in the MTA";
  void* object = reinterpret_cast<void*>(1);
  EXPECT_EQ(CoCreateInstance(kWidgetClass, nullptr, kClsCtxAll, IWidget::kIid,
                             &object),
            kCoENotInitialized);
  // The pointer is cleared before the apartment is checked, so even this early refusal leaves
  // null.
  EXPECT_EQ(object, nullptr);
  // May live on the stack because the registration is refused before AddRef, so no Release ever
  // tries to delete it.
  ClassFactory<Widget> factory;  // never registered, never counted
  DWORD cookie = 0;
  EXPECT_EQ(CoRegisterClassObject(kWidgetClass, &factory, kClsCtxLocalServer,
                                  kRegClsMultipleUse, &cookie),
            kCoENotInitialized);
  EXPECT_EQ(CoSuspendClassObjects(), kCoENotInitialized);
}

TEST(ClsidFromStringTest, RegistryTextFormOnly) {
  CLSID clsid{};
  EXPECT_EQ(CLSIDFromString(u"{4f506172-8394-4a5b-86c7-d8e9fa0b1c2d}", &clsid),
            kSOk);
  EXPECT_EQ(clsid, kWidgetClass);
  // An empty text, an identifier without its braces, a ProgID and a null pointer.
  const char16_t* const kBad[] = {u"", u"4F506172-8394-4A5B-86C7-D8E9FA0B1C2D",
                                  u"KBVESK32EnRuTranslationEngine.TranslationEngine.1",
                                  nullptr};
  for (const char16_t* text : kBad) {
    SCOPED_TRACE(text == nullptr ? "null" : "text");
    // Set to a real identifier each time, so finding kGuidNull afterwards proves the failing call
    // wrote it.
    clsid = kWidgetClass;
    EXPECT_EQ(CLSIDFromString(text, &clsid), kCoEClassString);
    EXPECT_EQ(clsid, kGuidNull);
  }
}

// ProgIDs are looked up in a registry of the test's own.
class ClsidFromProgIdTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(folder_.ok()); }
  // Writes the default value of a key below HKEY_CLASSES_ROOT, creating the key when needed. The
  // stored size counts the terminating zero, which CLSIDFromProgID has to strip before it parses
  // the text.
  void SetDefault(const char* path, const char* text) {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyEx(kHkeyClassesRoot, path, kKeyAllAccess, &key, nullptr),
              static_cast<LONG>(kErrorSuccess));
    ASSERT_EQ(RegSetValueEx(key, "", kRegSz, reinterpret_cast<const BYTE*>(text),
                            static_cast<DWORD>(std::strlen(text) + 1)),
              static_cast<LONG>(kErrorSuccess));
    RegCloseKey(key);
  }

  // Must be declared before registry_dir_, whose initializer uses the folder's path; members are
  // destroyed in reverse order, so the folder also outlives the setting that points to it.
  testing::TempFolder folder_{"vesk_com_registry_"};
  testing::ScopedEnvironment registry_dir_{"VESK_REGISTRY_DIR", folder_.path()};
};

TEST_F(ClsidFromProgIdTest, FindsTheRegisteredClass) {
  SetDefault("Sample.Widget.1\\CLSID", "{4F506172-8394-4A5B-86C7-D8E9FA0B1C2D}");
  SetDefault("Broken.Widget\\CLSID", "not an identifier");
  SetDefault("NoClsid.Widget", "Widget without class key");

  CLSID clsid{};
  EXPECT_EQ(CLSIDFromProgID(u"Sample.Widget.1", &clsid), kSOk);
  EXPECT_EQ(clsid, kWidgetClass);
  EXPECT_EQ(CLSIDFromProgID(u"sample.widget.1", &clsid), kSOk);  // any case
  EXPECT_EQ(clsid, kWidgetClass);

  // In order: no such key, a value that is no identifier, a key without a CLSID subkey, an empty
  // name, a name with a backslash and a non-ASCII letter. The last three are refused before the
  // registry is opened.
  const char16_t* const kUnknown[] = {u"Missing.Widget", u"Broken.Widget",
                                      u"NoClsid.Widget", u"",
                                      u"Sample.Widget.1\\CLSID", u"Ь"};
  for (const char16_t* progid : kUnknown) {
    SCOPED_TRACE(std::u16string(progid).size());
    clsid = kWidgetClass;
    EXPECT_EQ(CLSIDFromProgID(progid, &clsid), kCoEClassString);
    EXPECT_EQ(clsid, kGuidNull);
  }
}

}  // namespace
}  // namespace platform
