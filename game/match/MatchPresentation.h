// MatchPresentation: what the match tells the view that shows it (fades, the
// intro camera, camera control, the world's bounds) and the little it asks of
// it (the fade state, whether the kill camera is up, the visual style, where a
// screen point lies on the ground). The view implements it and attaches
// itself, so the match never includes a presentation header; with no view
// attached (a headless run, most tests) the match plays as if every fade and
// camera move had already finished.
#pragma once

#include <cstdint>

#include "game/encounter/PlaneTypes.h"
#include "game/encounter/WallEdgeSink.h"

class MatchPresentation : public WallEdgeSink {
 public:
  // The attached view, or null.
  static MatchPresentation* attached();
  // Attaches the view as the match's presentation and its walls' sink.
  static void attach(MatchPresentation* presentation);
  // Detaches the view if it is the attached one.
  static void detach(MatchPresentation* presentation);

  virtual void fadeOut(float seconds) = 0;
  virtual void fadeIn(float seconds) = 0;
  // Whether the view is black (a fade out finished) or clear (a fade in did).
  virtual bool isFadedOut() const = 0;
  virtual bool isFadedIn() const = 0;
  virtual void startIntroCamera() = 0;
  // Ends the intro camera once it has finished; true when none is left.
  virtual bool pollIntroCamera() = 0;
  // When a match is cleared: the intro camera and the visual style end.
  virtual void endStyleAndIntro() = 0;
  // When a match is cleared: the meshes kept loaded across the match's unit
  // models (the weapons) are let go.
  virtual void releaseMatchMeshes() = 0;
  // Whether the player steers the camera (off while a transition runs).
  virtual void setCameraControl(bool enabled) = 0;
  virtual bool isKillCameraShown() const = 0;
  // The name hash of the visual style in use, 0 for none.
  virtual std::uint32_t visualStyleHash() const = 0;
  // The box the cameras keep within: its least and greatest corner.
  virtual void setWorldBounds(const float min[3], const float max[3]) = 0;
  // The ground point under a screen point.
  virtual Vec2 screenToWorld(float screenX, float screenY) const = 0;

  // The attached view's ground point under the screen point; with no view the
  // screen is the map: the point itself.
  static Vec2 groundPointUnder(float screenX, float screenY);

 protected:
  ~MatchPresentation() = default;
};
