// qvl::D3DResetHandler_c: an object that owns memory in the device's own
// pool. Registered handlers are told before the device is reset (release the
// device objects) and after it (make them again; contents are lost).
#pragma once

namespace qvl {

class D3DResetHandler_c {
 public:
  D3DResetHandler_c() = default;
  D3DResetHandler_c(const D3DResetHandler_c&) = delete;
  D3DResetHandler_c& operator=(const D3DResetHandler_c&) = delete;
  // Unregisters a registered handler.
  virtual ~D3DResetHandler_c();
  virtual void OnLostDevice() = 0;
  virtual void OnResetDevice() = 0;

  // Adds the handler to the device's graphics system (once; nothing without
  // one).
  void Register();
  bool IsRegisteredForReset() const { return m_registered; }

 private:
  bool m_registered = false;
};

}  // namespace qvl
