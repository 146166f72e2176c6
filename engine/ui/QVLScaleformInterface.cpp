/*
 * Runs one UI movie from load to unload and answers the calls it makes. Load takes the state from
 * none through created and input to running, the only state in which Update advances the movie;
 * Update also carries out a requested unload. Calls from the movie enter at DispatchCallback,
 * where the screen's own handler comes before the shared ones. The sound callback, the pad
 * override and the button key names are shared by all interfaces. The spinner helpers build
 * option-screen objects inside an interface's movie.
 */
#include "engine/ui/QVLScaleformInterface.h"

#include <string>

#include "engine/core/string/HashTable.h"
#include "engine/core/string/NameHash.h"
#include "engine/core/string/TextString.h"
#include "engine/input/InputSystem.h"
#include "engine/system/Localisation.h"
#include "engine/ui/ScaleformSystem.h"
#include "platform/uikit/Movie.h"

namespace qvl {

namespace {

// While enabled is set, Update uses value in place of the real pad's state.
struct PadOverride_s {
  bool enabled = false;
  bool value = false;
};

ScaleformSoundCallback_t g_soundCallback = nullptr;
PadOverride_s g_padOverride;

using ButtonNames_t = THashTable_c<String_c, String_c, ByteKeyHash_s>;

// Created on first use with the default pairs; never freed before exit.
ButtonNames_t& buttonNames() {
  static ButtonNames_t* names = [] {
    auto* table = new ButtonNames_t();
    static const char* const kDefaults[][2] = {
        {"X", "RETURN"}, {"O", "BACKSPACE"}, {"S", "E"},    {"T", "X"},     {"LR", "#"},
        {"UD", "#"},     {"START", "ESC"},   {"L", "A"},    {"R", "D"},     {"U", "W"},
        {"D", "S"},      {"DPAD", "#"},      {"LS", "#"},   {"RS", "#"},    {"L1", "SPACE"},
        {"L2", "-"},     {"L3", "#"},        {"R1", "F"},   {"R2", "+"},    {"R3", "#"},
        {"SELECT", "#"}};
    for (const auto& pair : kDefaults) table->Insert(String_c(pair[0]), String_c(pair[1]));
    return table;
  }();
  return *names;
}

bool padConnectedNow() {
  InputSystem_c* input = InputSystem_c::GetInstance();
  Gamepad_c* pad = input ? input->GetGamepad(0) : nullptr;
  return pad && pad->connected;
}

}  // namespace

void setScaleformSoundCallback(ScaleformSoundCallback_t callback) { g_soundCallback = callback; }
ScaleformSoundCallback_t getScaleformSoundCallback() { return g_soundCallback; }

void setPadConnectedOverride(bool enabled, bool value) { g_padOverride = {enabled, value}; }

void setButtonKeyName(const char* button, const char* key) {
  ButtonNames_t& names = buttonNames();
  const String_c name(button ? button : "");
  if (auto* slot = names.Find(name)) {
    slot->value = String_c(key ? key : "");
  } else {
    names.Insert(name, String_c(key ? key : ""));
  }
}

// With the defaults, "X" gives "RETURN". An unknown name is stored with "" on the first request,
// so the next lookup finds it and setButtonKeyName can replace the value later.
String_c getButtonKeyName(const char* button) {
  ButtonNames_t& names = buttonNames();
  const String_c name(button ? button : "");
  if (auto* slot = names.Find(name)) return slot->value;
  names.Insert(name, String_c(""));
  return String_c("");
}

QVLScaleformInterface_c::QVLScaleformInterface_c() = default;

QVLScaleformInterface_c::~QVLScaleformInterface_c() {
  m_root.SetUndefined();
  if (m_record.movie) m_record.movie->SetUserData(nullptr);
  if (ScaleformSystem_c* ui = ScaleformSystem_c::GetInstance()) ui->Forget(this);
  Unlink();
}

bool QVLScaleformInterface_c::Release() {
  // The count starts at 0, so a holder must call AddRef first: two holders bring it to 2, and the
  // second Release deletes. It is a plain integer, so calls from several threads need a lock.
  // After true the pointer must not be used.
  if (--m_refCount > 0) return false;
  delete this;
  return true;
}

bool QVLScaleformInterface_c::Load(const char* path) {
  // A pending unload is finished first; that leaves the state unloaded, so the same call goes on
  // to load again.
  if (m_loadState == kLoadUnloadRequested) Unload();
  if (m_loadState != kLoadNone && m_loadState != kLoadUnloaded) return true;
  const char* chosen = path ? path : GetMoviePath();
  if (!chosen) return false;
  m_moviePath = chosen;
  // Set before LoadMovie, so that a nested Load during it returns true above instead of starting
  // over.
  m_loadState = kLoadLoading;
  if (!m_record.LoadMovie(m_moviePath.Data(), this)) {
    // A failed load leaves the interface as before, so that a later load
    // tries again.
    m_loadState = kLoadNone;
    return false;
  }
  m_loadState = kLoadCreated;
  // The root is fetched before OnMovieLoaded so that the screen's handler can already use it.
  if (m_record.movie) m_record.movie->GetVariable("root", m_root);
  OnMovieLoaded();
  // Takes the root and its children out of the tab order. Coming after OnMovieLoaded, this
  // overrides what the handler may have set.
  m_root.SetMember("tabEnabled", uikit::Value(false));
  m_root.SetMember("tabChildren", uikit::Value(false));
  m_loadState = kLoadInput;
  m_input.SetOwner(this);
  SetupInput();
  m_input.RegisterCallers();
  m_loadState = kLoadRunning;
  return true;
}

void QVLScaleformInterface_c::Unload() {
  m_input.RemoveCallers();
  m_root.SetUndefined();
  m_loadState = kLoadUnloaded;
  m_record.recordedBatches.clear();
  OnUnloaded();
}

void QVLScaleformInterface_c::Update(float dt) {
  // RequestUnload only sets the state; the teardown waits for this point, and happens even when
  // the screen is inactive.
  if (m_loadState == kLoadUnloadRequested) {
    Unload();
    return;
  }
  // Visibility is not tested, so a hidden screen that was made active again keeps advancing.
  if (m_loadState != kLoadRunning || !m_record.movie || !m_active) return;
  const bool padConnected = g_padOverride.enabled ? g_padOverride.value : padConnectedNow();
  if (padConnected != m_padStateSent) {
    // Recorded even when the movie has no qvl.Scaleform object, so the lookup runs once per change
    // and not on every frame.
    m_padStateSent = padConnected;
    uikit::Value scaleform;
    if (m_record.movie->GetVariable("qvl.Scaleform", scaleform) && scaleform.IsObjectLike()) {
      const uikit::Value arg(padConnected);
      scaleform.Invoke(*m_record.movie, "SetPadConnected", &arg, 1);
    }
  }
  // Input goes first, then the screen, then the movie, so Advance works on what both changed in
  // this frame.
  m_input.Update();
  OnUpdate(dt);
  m_record.Advance(dt);
}

void QVLScaleformInterface_c::Draw() {
  if (!m_visible) return;
  OnPreDraw();
  m_record.Draw();
}

// A new interface starts visible and active, so Show does not call OnShow on it; that needs an
// earlier Hide or SetActive(false).
void QVLScaleformInterface_c::Show() {
  m_visible = true;
  if (!m_active) {
    m_active = true;
    OnShow();
  }
}

void QVLScaleformInterface_c::SetActive(bool active) {
  if (active == m_active) return;
  m_active = active;
  if (active) {
    OnShow();
  } else {
    OnHide();
  }
}

void QVLScaleformInterface_c::Hide() {
  m_visible = false;
  if (m_active) {
    m_active = false;
    OnHide();
  }
}

// The screen's HandleCallback is asked first, so returning true there replaces a shared call and
// false passes it on. A null name is hashed as "" but reaches OnUnhandledCallback as null.
void QVLScaleformInterface_c::DispatchCallback(const char* name, const uikit::Value* args,
                                               unsigned count) {
  const std::uint32_t hash = hashString(name ? name : "");
  if (HandleCallback(hash, args, count)) return;
  if (HandleCommonCallback(hash, args, count)) return;
  OnUnhandledCallback(name, hash, args, count);
}

bool QVLScaleformInterface_c::HandleCommonCallback(std::uint32_t hash, const uikit::Value* args,
                                                   unsigned count) {
  switch (hash) {
    case kPublishPlatformCall: PublishPlatform(); return true;
    case kPlaySoundCall: OnPlaySoundCallback(args, count); return true;
    case kButtonKeyNameCall: {
      // A button name that is no string is asked as "".
      const char* button = count > 0 && args[0].IsString() ? args[0].GetString().c_str() : "";
      const String_c key = getButtonKeyName(button);
      // The key name travels back through the movie; this function's own result only says that the
      // call was handled.
      if (m_record.movie) m_record.movie->SetExternalInterfaceReturn(uikit::Value(key.Data()));
      return true;
    }
    default: return false;
  }
}

void QVLScaleformInterface_c::OnPlaySoundCallback(const uikit::Value* args, unsigned count) {
  // The pointer is only good during the call, so a callback that keeps the name must copy it.
  if (g_soundCallback && count > 0 && args[0].IsString()) {
    g_soundCallback(args[0].GetString().c_str());
  }
}

void QVLScaleformInterface_c::PublishPlatform() {
  uikit::Movie* movie = m_record.movie.get();
  uikit::Value scaleform;
  if (!movie || !movie->GetVariable("qvl.Scaleform", scaleform) || !scaleform.IsObjectLike()) {
    return;
  }
  scaleform.SetMember("getString", uikit::Value(std::make_shared<TranslateHandler>()));
  // Remembered so that Update calls SetPadConnected only when the state differs from the one
  // published here.
  m_padStateSent = padConnectedNow();
  InputSystem_c* input = InputSystem_c::GetInstance();
  scaleform.SetMember("platform", uikit::Value(std::uint32_t{1}));
  scaleform.SetMember("platformUsesTouch", uikit::Value(false));
  scaleform.SetMember("platformUsesPad", uikit::Value(m_padStateSent));
  scaleform.SetMember("platformPadConnected", uikit::Value(m_padStateSent));
  scaleform.SetMember("platformUsesMouse", uikit::Value(true));
  scaleform.SetMember("platformUsesKeyboard", uikit::Value(true));
  // Without an input system the layout counts as true and the movie gets false; it gets true only
  // when confirmButtonLayout is false.
  scaleform.SetMember("swapActionButton",
                      uikit::Value(!(input ? input->confirmButtonLayout : true)));
}

bool QVLScaleformInterface_c::CreateArray(uikit::Value& out) {
  if (!m_record.movie) return false;
  m_record.movie->CreateArray(out);
  return true;
}

bool QVLScaleformInterface_c::CreateString(uikit::Value& out, const char* utf8) {
  if (!m_record.movie) return false;
  m_record.movie->CreateString(out, utf8);
  return true;
}

bool QVLScaleformInterface_c::CreateObject(uikit::Value& out, const char* className,
                                           const uikit::Value* args, unsigned count) {
  if (!m_record.movie || !className) return false;
  m_record.movie->CreateObject(out, className, args, count);
  return true;
}

void TranslateHandler::Call(uikit::Movie&, const uikit::Value* args, unsigned count,
                            uikit::Value& result) {
  // Stays 0 when the argument is missing or of another type, and 0 is then looked up like any
  // other id.
  std::uint32_t id = 0;
  if (count > 0 && args[0].IsUInt()) {
    id = args[0].GetUInt();
  } else if (count > 0 && args[0].IsString()) {
    // Carriage returns at the end are removed before hashing, so "MENU_OK\r" and "MENU_OK" give
    // the same id.
    std::string tag = args[0].GetString();
    while (!tag.empty() && tag.back() == '\r') tag.pop_back();
    id = hashString(tag.c_str());
  }
  Localisation_c* texts = Localisation_c::GetInstance();
  TextString_c text;
  if (texts && texts->CopyString(id, text)) {
    result = uikit::Value(std::string(text.Data(), static_cast<std::size_t>(text.Length())));
  } else {
    result = uikit::Value("BAD_STR");
  }
}

uikit::Value& createSpinnerDesc(uikit::Value& out, QVLScaleformInterface_c& ui,
                                std::uint32_t labelId, const char* message, const char* value,
                                bool enabled, const char* description) {
  // Without a movie, out comes back unchanged, and the returned reference does not show it; the
  // caller has to inspect the value.
  if (!ui.CreateObject(out, "qvl.SpinnerDesc", nullptr, 0)) return out;
  Localisation_c* texts = Localisation_c::GetInstance();
  out.SetMember("label", uikit::Value(texts ? texts->GetString(labelId).Data() : ""));
  out.SetMember("msg", uikit::Value(message));
  out.SetMember("value", uikit::Value(value));
  out.SetMember("enabled", uikit::Value(enabled));
  out.SetMember("spinnerDescription", uikit::Value(description));
  return out;
}

// Builds the same class as createSpinnerDesc and adds a hint. The value arrives as a uikit::Value,
// so it need not be text.
uikit::Value& createSpinnerDescWithHint(uikit::Value& out, QVLScaleformInterface_c& ui,
                                        std::uint32_t labelId, const char* message,
                                        const uikit::Value& value, const char* hint, bool enabled,
                                        const char* description) {
  if (!ui.CreateObject(out, "qvl.SpinnerDesc", nullptr, 0)) return out;
  Localisation_c* texts = Localisation_c::GetInstance();
  out.SetMember("label", uikit::Value(texts ? texts->GetString(labelId).Data() : ""));
  out.SetMember("msg", uikit::Value(message));
  out.SetMember("value", value);
  out.SetMember("hint", uikit::Value(hint));
  out.SetMember("enabled", uikit::Value(enabled));
  out.SetMember("spinnerDescription", uikit::Value(description));
  return out;
}

}  // namespace qvl
