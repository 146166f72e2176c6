/*
 * Types into the virtual keyboard through fake keys and, in the overlay tests, through a fake
 * store, and checks the text that comes back. Show starts an entry, each system frame feeds it
 * keys, and Enter, Escape, Hide or the overlay's dismissal ends it. During an entry made with the
 * keys, GetText can be called repeatedly; once it has ended, the text is handed out a single time.
 * While the overlay is up the keys are ignored and GetText returns false.
 */
#include "engine/input/VirtualKeyboard.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "engine/input/DXInputSystem.h"
#include "engine/online/SteamNetworkManager.h"
#include "platform/input/NullInput.h"
#include "platform/online/OfflineService.h"

namespace {

using qvl::TextEntryRequest_s;
using qvl::TextString_c;

constexpr int kA = 0x1E, kB = 0x30, kD = 0x20, kX = 0x2D, k1 = 0x02, k2 = 0x03, kDot = 0x34;
constexpr int kF1 = 0x3B;

TextEntryRequest_s request(const char* initial, int maximumLength = 256, int kind = 0) {
  TextEntryRequest_s r;
  r.title = "Name";
  r.initialText = initial;
  r.maximumLength = maximumLength;
  r.kind = kind;
  return r;
}

class VirtualKeyboardTest : public ::testing::Test {
 protected:
  void SetUp() override {
    source = new input::NullInput();
    system.reset(qvl::DXInputSystem_c::Create(source));
    // Belongs to the system, so it is valid only until the system is reset.
    keyboard = system->VirtualKeyboard();
    ASSERT_NE(keyboard, nullptr);
  }

  void frame() { system->Update(1.0f / 60.0f); }
  // Presses and lets go of the key, with the others held meanwhile.
  void type(int code, std::initializer_list<int> held = {}) {
    // The held keys stay down through both the press and the release frame, so shift applies
    // whichever of the two adds the character. They go up after the last frame, so the keyboard
    // sees that only in the next one.
    for (int h : held) source->SetKey(h, true);
    source->SetKey(code, true);
    frame();
    source->SetKey(code, false);
    frame();
    for (int h : held) source->SetKey(h, false);
  }
  // Fails the test when there is no text. After an entry has ended, this call uses up the one
  // hand-out.
  std::string text() {
    TextString_c out;
    EXPECT_TRUE(keyboard->GetText(out));
    return out.Data();
  }

  input::NullInput* source = nullptr;  // owned by the system
  std::unique_ptr<qvl::DXInputSystem_c> system;
  qvl::VirtualKeyboard_c* keyboard = nullptr;
};

TEST_F(VirtualKeyboardTest, TheMaximumLengthRefusesMoreUntilBackspace) {
  ASSERT_TRUE(keyboard->Show(request("", 3)));
  // a, b and d fill the three places and x is refused without ending the entry.
  for (int code : {kA, kB, kD, kX}) type(code);
  EXPECT_EQ(text(), "abd");
  type(qvl::KEY_BACK);
  EXPECT_EQ(text(), "ab");
  type(kX, {qvl::KEY_LSHIFT});
  EXPECT_EQ(text(), "abX");
}

TEST_F(VirtualKeyboardTest, NumbersOnlyTakesDigitsAndTheFullStop) {
  keyboard->Show(request("", 10, TextEntryRequest_s::kNumbersOnly));
  for (int code : {k1, kA, kDot, k2, kB}) type(code);
  EXPECT_EQ(text(), "1.2");
}

TEST_F(VirtualKeyboardTest, EscapeRestoresTheInitialTextAndEnterKeepsTheTypedOne) {
  const struct {
    int endKey;
    const char* result;
  } cases[] = {
      {qvl::KEY_ESCAPE, "Bob"}, {qvl::KEY_RETURN, "Bobax"}, {qvl::KEY_NUMPADENTER, "Bobax"}};
  for (const auto& c : cases) {
    // The same keyboard serves all three cases: an ended entry leaves it ready for the next Show.
    // Typed letters go after the initial text.
    keyboard->Show(request("Bob"));
    type(kA);
    type(kX);
    EXPECT_EQ(text(), "Bobax");
    EXPECT_TRUE(keyboard->IsActive());
    type(c.endKey);
    EXPECT_FALSE(keyboard->IsActive());
    EXPECT_EQ(text(), c.result) << c.endKey;
    TextString_c out;
    EXPECT_FALSE(keyboard->GetText(out)) << "the text is handed out once";
  }
}

TEST_F(VirtualKeyboardTest, AKeyLetGoWithEscapeDoesNotFollowTheRestoredText) {
  keyboard->Show(request("Bob"));
  type(kA);
  // Escape and x go down in one frame and up in the next. The entry ends as "Bob", and x must not
  // be appended in either frame.
  source->SetKey(qvl::KEY_ESCAPE, true);
  source->SetKey(kX, true);
  frame();
  source->SetKey(qvl::KEY_ESCAPE, false);
  source->SetKey(kX, false);
  frame();
  EXPECT_EQ(text(), "Bob");
}

TEST_F(VirtualKeyboardTest, ModifiersAndFunctionKeysAddNothing) {
  keyboard->Show(request(""));
  for (int code :
       std::initializer_list<int>{qvl::KEY_LMENU, qvl::KEY_RMENU, qvl::KEY_LSHIFT, qvl::KEY_RSHIFT,
                                  qvl::KEY_LCONTROL, kF1, qvl::KEY_UP, qvl::KEY_DELETE})
    type(code);
  EXPECT_EQ(text(), "");
  // None of these keys may end the entry either.
  EXPECT_TRUE(keyboard->IsActive());
}

TEST_F(VirtualKeyboardTest, ShowDuringAnEntryDoesNotRestartIt) {
  keyboard->Show(request("a"));
  type(kB);
  // Returns true because an entry is running, but the new request is ignored: its "zzz" never
  // appears. Hide then ends the entry and, unlike Escape, leaves no text to fetch.
  EXPECT_TRUE(keyboard->Show(request("zzz")));
  EXPECT_EQ(text(), "ab");
  EXPECT_TRUE(keyboard->Hide());
  EXPECT_FALSE(keyboard->IsActive());
  TextString_c out;
  EXPECT_FALSE(keyboard->GetText(out));
}

TEST_F(VirtualKeyboardTest, WithoutAnEntryNothingIsTyped) {
  type(kA);
  TextString_c out;
  EXPECT_FALSE(keyboard->GetText(out));
  EXPECT_FALSE(keyboard->UpdateEntry());
}

// The store's overlay, answered in-process.
class FakeStore : public online::OfflineService {
 public:
  bool Initialise() override { return true; }
  bool IsOnline() const override { return true; }
  const char* GetCurrentGameLanguage() const override { return "english"; }
  bool ShowGamepadTextInput(bool password, const char* title, unsigned maxLength,
                            const char* initialText) override {
    shownPassword = password;
    shownTitle = title;
    shownMaxLength = maxLength;
    shownText = initialText;
    return overlay;
  }
  // The size has to cover the terminating zero: "Alice" needs 6 bytes. If it does not fit, nothing
  // is written.
  bool GetEnteredGamepadTextInput(char* text, unsigned size) override {
    if (entered.size() + 1 > size) return false;
    std::memcpy(text, entered.c_str(), entered.size() + 1);
    return true;
  }
  void RegisterTextInputListener(online::TextInputListener* l) override { listener = l; }
  void UnregisterTextInputListener(online::TextInputListener* l) override {
    // Only the registered listener can clear itself, so a late call from another one does no harm.
    if (listener == l) listener = nullptr;
  }
  void Dismiss(bool submitted) {
    // The listener may unregister itself in response, so it is not used after this call.
    if (listener) listener->OnGamepadTextInputDismissed(submitted);
  }

  bool overlay = true;
  std::string entered;
  online::TextInputListener* listener = nullptr;
  bool shownPassword = false;
  std::string shownTitle, shownText;
  unsigned shownMaxLength = 0;
};

class OverlayTest : public VirtualKeyboardTest {
 protected:
  void SetUp() override {
    VirtualKeyboardTest::SetUp();
    store = new FakeStore();
    network.reset(qvl::SteamNetworkManager_c::Create(store));
  }
  // The system has to go while the store still exists, since its keyboard may be registered there
  // as a listener. Left to the destructors the order would be wrong: network is a member of this
  // derived class and would be destroyed before the base class's system.
  void TearDown() override {
    system.reset();
    network.reset();
  }
  FakeStore* store = nullptr;  // owned by the network manager
  std::unique_ptr<qvl::SteamNetworkManager_c> network;
};

TEST_F(OverlayTest, TheOverlaysTextComesOnceAfterItCloses) {
  TextEntryRequest_s r = request("Bob", 8);
  r.password = 1;
  ASSERT_TRUE(keyboard->Show(r));
  EXPECT_TRUE(store->shownPassword);
  EXPECT_EQ(store->shownTitle, "Name");
  EXPECT_EQ(store->shownText, "Bob");
  EXPECT_EQ(store->shownMaxLength, 8u);

  type(kA);  // the overlay edits, not the keys
  TextString_c out;
  EXPECT_FALSE(keyboard->GetText(out)) << "the overlay is still up";
  EXPECT_TRUE(keyboard->IsActive());

  // Set before Dismiss, because the text may be fetched from the store as soon as the dismissal
  // arrives.
  store->entered = "Alice";
  store->Dismiss(true);
  EXPECT_EQ(text(), "Alice");
  EXPECT_FALSE(keyboard->IsActive());
  EXPECT_FALSE(keyboard->GetText(out));
  EXPECT_EQ(store->listener, nullptr);
}

TEST_F(OverlayTest, AnOverlayClosedWithoutATextGivesTheInitialOne) {
  keyboard->Show(request("Bob"));
  // Set so that the test would notice if the store's text were read after a cancelled overlay.
  store->entered = "ignored";
  store->Dismiss(false);
  EXPECT_EQ(text(), "Bob");
}

TEST_F(OverlayTest, AnOverlayTextPastTheMaximumIsCutOnACharacterBoundary) {
  keyboard->Show(request("", 3));
  // Six bytes but five characters. The maximum of 3 counts characters, so the result is "hél",
  // four bytes long; a cut after three bytes would have lost the l.
  store->entered = "h\xC3\xA9llo";  // "héllo"
  store->Dismiss(true);
  EXPECT_EQ(text(), "h\xC3\xA9l");
}

TEST_F(OverlayTest, WithoutTheOverlayTheKeysEdit) {
  store->overlay = false;
  keyboard->Show(request(""));
  // A refused overlay must not leave the keyboard registered with the store. The entry goes on
  // with the keys instead.
  EXPECT_EQ(store->listener, nullptr);
  type(kA);
  EXPECT_EQ(text(), "a");
}

}  // namespace
