// qvl::QVLScaleformInterface_c: one screen of the user interface (a menu
// screen, a HUD element, a dialog) wrapping its movie. It holds the movie's
// render record and root value, a load state and the flags that say whether
// it is updated, drawn and accepts input; it turns the calls the movie makes
// into the derived screen's handlers by the name hash and answers the calls
// every screen shares (publish the platform, play a sound, name the key of
// a pad button). The UI system creates interfaces by name and releases them
// by handle; nobody deletes one directly.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/memory/IList.h"
#include "engine/core/string/String.h"
#include "engine/ui/MovieRenderRecord.h"
#include "engine/ui/QVLScaleformInterfaceInput.h"
#include "platform/uikit/Value.h"

namespace qvl {

class QVLScaleformInterface_c : public IListNode_c {
 public:
  // Load states.
  enum LoadState_e : std::int32_t {
    kLoadNone = 0,
    kLoadLoading = 1,
    kLoadCreated = 2,
    kLoadInput = 3,
    kLoadRunning = 4,
    kLoadUnloadRequested = 5,
    kLoadUnloaded = 6,
  };

  // Name hashes of the calls every interface answers.
  static constexpr std::uint32_t kPublishPlatformCall = 0xF7D5D306u;
  static constexpr std::uint32_t kPlaySoundCall = 0xB6FBFD50u;
  static constexpr std::uint32_t kButtonKeyNameCall = 0x4F47EF39u;

  QVLScaleformInterface_c();
  // Leaves the UI system's list and handle map and shuts the movie down.
  ~QVLScaleformInterface_c() override;

  void AddRef() { ++m_refCount; }
  // True when that was the last reference and the interface is deleted.
  bool Release();
  std::int32_t GetRefCount() const { return m_refCount; }

  // Loads the movie (the path, else GetMoviePath) and sets up input; true
  // when it runs, or when a load is already under way or done.
  bool Load(const char* path);
  void Unload();
  void Update(float dt);
  void Draw();

  // Entry of every call the movie makes.
  void DispatchCallback(const char* name, const uikit::Value* args, unsigned count);
  bool HandleCommonCallback(std::uint32_t hash, const uikit::Value* args, unsigned count);
  // Fills the movie's "qvl.Scaleform" object.
  void PublishPlatform();

  // Values of this interface's movie; false (out untouched) without one.
  bool CreateArray(uikit::Value& out);
  bool CreateString(uikit::Value& out, const char* utf8);
  bool CreateObject(uikit::Value& out, const char* className, const uikit::Value* args,
                    unsigned count);

  // Showing sets visible and, when inactive, activates with OnShow; hiding
  // clears visible and, when active, deactivates with OnHide.
  void Show();
  void Hide();
  // Active without a change of visibility: OnShow or OnHide when it changes.
  void SetActive(bool active);
  void SetVisible(bool visible) { m_visible = visible; }
  void SetAcceptsInput(bool accepts) { m_acceptsInput = accepts; }

  // What input reaches the movie; screens choose in SetupInput. The
  // hit-test mode is the kit's kind (0 to 3), 4 for none.
  void SetKeyboardInput(bool on) { m_input.SetKeyboardInput(on); }
  void SetPadInput(bool buttons, bool stickAsDirections) {
    m_input.SetPadInput(buttons, stickAsDirections);
  }
  void SetDirectionRepeat(bool on) { m_input.SetDirectionRepeat(on); }
  void SetTouchInput(bool on, bool asMouse, int hitTestMode) {
    m_input.SetTouchInput(on, asMouse, hitTestMode);
  }
  void SetMouseInput(bool on, int hitTestMode) { m_input.SetMouseInput(on, hitTestMode); }
  void SetInputMapping(int kind, std::uint32_t engineCode, std::uint32_t movieCode) {
    m_input.SetInputMapping(kind, engineCode, movieCode);
  }
  void SetInputGroup(int group) { m_input.SetInputGroup(group); }
  void MoveToInputGroup(int group) { m_input.MoveToInputGroup(group); }
  bool HitTest(float x, float y) const { return m_input.HitTest(x, y); }
  QVLScaleformInterfaceInput_c& GetInput() { return m_input; }
  // An owner that no longer needs the movie hides it and asks for the unload.
  void RequestUnload() { m_loadState = kLoadUnloadRequested; }

  bool IsActive() const { return m_active; }
  bool IsVisible() const { return m_visible; }
  bool AcceptsInput() const { return m_acceptsInput; }
  std::int32_t GetLoadState() const { return m_loadState; }
  std::uint32_t GetHandle() const { return m_handle; }
  void SetHandle(std::uint32_t handle) { m_handle = handle; }
  const String_c& GetLoadedPath() const { return m_moviePath; }
  MovieRenderRecord& GetRecord() { return m_record; }
  const uikit::Value& GetRoot() const { return m_root; }
  uikit::Movie* GetMovie() const { return m_record.movie.get(); }

 protected:
  virtual void OnUnhandledCallback(const char* name, std::uint32_t hash, const uikit::Value* args,
                                   unsigned count) {
    (void)name, (void)hash, (void)args, (void)count;
  }
  virtual void OnPreDraw() {}
  virtual void OnAnalogInput(int axis, float value) { (void)axis, (void)value; }
  virtual bool HandleCallback(std::uint32_t hash, const uikit::Value* args, unsigned count) {
    (void)hash, (void)args, (void)count;
    return false;
  }
  virtual void OnPlaySoundCallback(const uikit::Value* args, unsigned count);
  virtual const char* GetMoviePath() const { return nullptr; }
  virtual void OnMovieLoaded() {}
  virtual void SetupInput() {}
  virtual void OnUnloaded() {}
  virtual void OnUpdate(float dt) { (void)dt; }
  virtual void OnShow() {}
  virtual void OnHide() {}

 private:
  friend class QVLScaleformInterfaceInput_c;

  std::int32_t m_refCount = 0;
  bool m_active = true;
  bool m_visible = true;
  bool m_acceptsInput = false;
  bool m_padStateSent = false;
  std::int32_t m_loadState = kLoadNone;
  std::uint32_t m_handle = 0;
  String_c m_moviePath;
  MovieRenderRecord m_record;
  uikit::Value m_root;
  QVLScaleformInterfaceInput_c m_input;
};

// The function the movies call as "qvl.Scaleform.getString": the localised
// text of an id (an unsigned number, or a tag string whose hash is the id),
// "BAD_STR" when no table has it.
class TranslateHandler : public uikit::FunctionHandler {
 public:
  void Call(uikit::Movie& movie, const uikit::Value* args, unsigned count,
            uikit::Value& result) override;
};

using ScaleformSoundCallback_t = void (*)(const char* name);

// Process-wide settings of every interface.
void setScaleformSoundCallback(ScaleformSoundCallback_t callback);
ScaleformSoundCallback_t getScaleformSoundCallback();
void setPadConnectedOverride(bool enabled, bool value);
// Sets the keyboard key name shown for a pad button name.
void setButtonKeyName(const char* button, const char* key);
// The key name of the button; a name not yet known is added with "".
String_c getButtonKeyName(const char* button);

// A "qvl.SpinnerDesc" object of the interface's movie for the option screens.
uikit::Value& createSpinnerDesc(uikit::Value& out, QVLScaleformInterface_c& ui,
                                std::uint32_t labelId, const char* message, const char* value,
                                bool enabled, const char* description);
uikit::Value& createSpinnerDescWithHint(uikit::Value& out, QVLScaleformInterface_c& ui,
                                        std::uint32_t labelId, const char* message,
                                        const uikit::Value& value, const char* hint, bool enabled,
                                        const char* description);

}  // namespace qvl
