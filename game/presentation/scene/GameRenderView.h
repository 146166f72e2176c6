// GameRenderView_c: the game's one render view. Each frame its Update
// advances the world's presentation, the colour correction, the cameras, the
// styles and the effects; its frame draws the level through the base view's
// scene passes, then the game's composite with colour correction and glow, a
// cross-fade that hides jumps of the match clock, the map preview the front
// end shows behind its menus, optional FXAA, and the 2D pass with the user
// interface, the debug texts and the screen fade. It also draws the frames
// shown while long operations block the game loop. It is the match's
// presentation: made, it attaches itself as the one the match tells; and it
// presents the units of the match's world through their models.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math/MathTypes.h"
#include "engine/graphics/RenderView.h"
#include "engine/graphics/VfxHandle.h"
#include "game/encounter/PlaneTypes.h"
#include "game/encounter/UnitPresenter.h"
#include "game/match/MatchPresentation.h"
#include "game/presentation/scene/SceneObjectKinds.h"
#include "game/presentation/scene/ScreenFade.h"
#include "game/presentation/scene/ViewCameras.h"
#include "game/presentation/scene/ViewStyles.h"
#include "game/presentation/scene/WorldCursor.h"

namespace qvl {
class Camera_c;
class ConfigVar_c;
class Font_c;
class Material_c;
class Mesh_c;
class RenderTarget_c;
class ShaderProgram_c;
class Texture_c;
class VfxInstance_c;
}  // namespace qvl
class SceneObject_c;

// The camera types of the game view.
enum CameraType_e : int {
  CAM_NONE = -1,
  CAM_DEBUG = 0,
  CAM_ORBITAL = 1,
  CAM_TOP_DOWN = 2,
  CAM_STANCE = 3,
  CAM_KILL = 4,
};

class GameRenderView_c final : public qvl::RenderView_c,
                               public MatchPresentation,
                               public UnitPresenter {
 public:
  static constexpr float kCrossFadeSeconds = 0.3f;
  static constexpr float kMapPreviewSeconds = 0.25f;
  static constexpr float kLoadingFrameSeconds = 0.1f;
  // A jump of the match clock forward by more than this starts a cross-fade.
  static constexpr float kClockJumpSeconds = 0.5f;

  GameRenderView_c();
  ~GameRenderView_c() override;

  // The view, or null before the game scene made it.
  static GameRenderView_c* GetInstance();

  void Init(bool loadResources) override;
  void LoadResources() override;
  void UnloadResources() override;
  // One frame: the base passes, the composite and the 2D pass.
  void RenderFrame() override;
  // The cross-fade over the scene, then the engine's debug lines.
  void DrawAfterTransparent() override;

  // The per-frame update: frame time and match time in seconds.
  void Update(float frameSeconds, float playbackSeconds);
  // The update of a still of the match time: no time passes, and the
  // camera is where it was heading (blends ended, softened values at their
  // targets), so a still does not depend on how many frames came before.
  void UpdateStill(float playbackSeconds);
  // After the device was reset to a new back-buffer size.
  void Resize(int width, int height);

  // The view's cameras and styles, which it owns; null until the game gives
  // them (a view without them keeps the initial camera and no style).
  void SetCameras(std::unique_ptr<ViewCameras_c> cameras);
  ViewCameras_c* GetCameras() const { return m_cameras.get(); }
  void SetStyles(std::unique_ptr<ViewStyles_c> styles);
  // The current controller (null without cameras).
  CameraControllerBase_c* GetCameraController() const;
  // The view's cameras take the controller and cut, or blend over the
  // seconds, to it; without cameras the caller keeps it.
  void SetController(CameraControllerBase_c* controller);
  void BlendToController(CameraControllerBase_c* controller, float seconds);
  void PanCamera(float dx, float dy, float dz);
  void SetCameraPanEnabled(bool enabled);
  // The box the cameras keep within: its least and greatest corner; the
  // view keeps the last one and hands it to the current controller.
  struct CameraBounds_s {
    float min[3];
    float max[3];
  };
  void SetCameraBounds(const float minimum[3], const float maximum[3]);
  const CameraBounds_s& GetCameraBounds() const { return m_cameraBounds; }
  void ResetCamera();
  // At a match's start: applies the match's visual style, keeps its lights
  // as the global light settings and starts a new intro camera.
  void RestartIntroCamera();
  // Ends a finished intro camera, firing the style's elements; true when no
  // intro camera is left.
  bool PollIntroCamera();
  // When a match is cleared: the style's elements fire, the intro camera
  // ends and the style stops.
  void EndStyleAndIntro(bool keep);
  // The intro camera finishes at its next poll.
  void SkipIntroCamera();
  int GetCameraType() const { return m_cameraType; }
  void SetCameraType(int type) { m_cameraType = type; }
  // The camera of the last update.
  const CameraState_s& GetCameraState() const;
  qvl::Camera_c* GetCamera() const { return m_camera.get(); }

  void FadeIn(float seconds) { m_fade.FadeIn(seconds); }
  void FadeOut(float seconds) { m_fade.FadeOut(seconds); }
  int GetFadeState() const { return m_fade.GetState(); }
  float GetFadeAlpha() const { return m_fade.GetAlpha(); }
  // The fade runs on by the seconds (each 2D pass does this with the
  // engine's frame time).
  void AdvanceFade(float seconds) { m_fade.Advance(seconds); }

  // Index 0 ("Graphics/ColoursPlaying") or 1 ("Graphics/ColoursHalvane")
  // writes that set's settings; any other index the current values, which
  // shows them at once.
  void SetColourCorrection(int index, float hue, float saturation, float contrast,
                           const qvl::Vector3_s& tint, float tintAlpha, float brightness);
  // The current (eased) colour-correction values.
  float GetHue() const { return m_hue; }
  float GetSaturation() const { return m_saturation; }
  float GetContrast() const { return m_contrast; }
  float GetBrightness() const { return m_brightness; }
  const qvl::Vector3_s& GetTint() const { return m_tint; }
  float GetTintAlpha() const { return m_tintMix; }

  // The map preview: a new level's picture blends over the last one.
  void SwapMapPreviewTargets();
  void SetMapPreviewHold(bool hold) { m_mapPreviewHold = hold; }
  bool IsMapPreviewFading() const { return m_mapPreviewTimer > 0.0f; }

  // A frame of its own while a long operation blocks the game loop, at most
  // one per 0.1 s.
  void RenderLoadingFrame();
  // The 2D pass: the cursor, the user interface, the debug texts, the fade.
  void Render2D();
  // What the 2D pass draws after the user interface's movies: the front
  // end's pages, which sit on a floor above the view.
  void SetPagesDraw(void (*draw)()) { m_pagesDraw = draw; }
  // What the HUD draws over the scene before the interface movies (the
  // off-screen unit markers); held back while the fourth held-input flag
  // is set.
  void SetMarkersDraw(void (*draw)()) { m_markersDraw = draw; }

  // Whether the world cursor and the player's camera steering are on (off
  // while a transition runs). Off suppresses the cursor's choice of the
  // window cursor; answers whether the cursor object was enabled before
  // (false without one).
  bool SetCursorEnabled(bool enabled);
  bool IsCursorEnabled() const { return m_cursorEnabled; }
  // Makes and keeps the world cursor (once the game is ready, before
  // anything raises the camera-input count), which raises the count by 1.
  void CreateCursorObject();
  // The world cursor's component, or null without a cursor object.
  WorldCursor_c* CursorComponent() const;
  // Where the input modes put the world cursor (screen pixels).
  void SetCursorPosition(float x, float y) {
    m_cursorPosition[0] = x;
    m_cursorPosition[1] = y;
  }
  // Raised while a planning mode or the main HUD takes the input.
  void AddCameraInput(int delta) { m_cameraInputCount += delta; }
  int GetCameraInputCount() const { return m_cameraInputCount; }
  // Set while the processing screen's bar shows: the back buffer is cleared
  // before the composite.
  void SetProcessing(bool processing) { m_processing = processing; }

  float GetCrossFadeTimer() const { return m_crossFadeTimer; }
  // Ends a running cross-fade: the next frame shows the current time alone.
  void EndCrossFade() { m_crossFadeTimer = 0.0f; }
  float GetMapPreviewTimer() const { return m_mapPreviewTimer; }
  float GetLastPlaybackTime() const { return m_lastPlaybackTime; }
  float GetPlaybackStep() const { return m_playbackStep; }
  float GetClampedFrameTime() const { return m_clampedFrameTime; }
  std::uint32_t GetFrameCounter() const { return m_frameCounter; }
  // The tags the units presented last carry: where over the ground and
  // what; drawn in the 2D pass.
  struct NameTag_s {
    qvl::Vector3_s at;
    std::string text;
  };
  const std::vector<NameTag_s>& GetNameTags() const { return m_nameTags; }
  // Where the statistics line of the debug texts starts.
  int GetDrawStatsX() const;

  // Scene objects. Every object the view still wants is stamped with the
  // frame counter; PruneSceneObjects removes the ones no longer stamped
  // (and effect objects whose effect has ended). The objects of the higher
  // floors (plans, glows, unit models, the cursor) are made by the kinds the
  // game gives the view; without them those operations make nothing.
  void SetSceneObjectKinds(std::unique_ptr<SceneObjectKinds_c> kinds);
  SceneObjectKinds_c* GetSceneObjectKinds() const { return m_sceneObjectKinds.get(); }
  // Finds or makes the plan object of the id, stamps it and hands it the
  // unit and the plan; null when it could not be made.
  SceneObject_c* UpdatePlanObject(std::uint32_t id, Player* unit, Plan* plan, std::uint8_t extra);
  // Finds or makes the glow object of the id at the position raised by 0.1,
  // stamps it, moves it there and updates its colours, kind and icon.
  SceneObject_c* UpdateGlowObject(std::uint32_t id, const GlowDesc_s& glow);
  // Stamps the unit's model object, making it first when the unit has none.
  SceneObject_c* SetUnitRenderLayer(Player* unit);
  // The world's presentation pass: held during a map preview or while the
  // computer opponent plans; otherwise the unit's model is stamped and
  // handed to the kinds.
  bool isUnitPresentationHeld() const override;
  void showUnitModel(Player& unit, bool hidden) override;
  void showUnitOverlays(Player& unit) override;
  // Starts the effect in the visual-effects system and gives it an effect
  // object that goes when the effect has ended; out is empty for no effect.
  qvl::VfxHandle_c& SpawnEffect(qvl::VfxHandle_c& out, qvl::VfxInstance_c* effect, int layer);
  // Removes every auto-remove object whose scene component has finished.
  void PruneSceneObjects();
  // Calls every scene object's component Update with the frame time.
  void UpdateSceneComponents(float frameSeconds);

  // Screen and world. Screen points are pixels from the top left, y down.
  // The pick ray through the screen point.
  bool ScreenRay(float x, float y, qvl::Vector3_s& origin, qvl::Vector3_s& direction) const;
  // The world point (x, z) under the screen point: on a unit model unless
  // groundOnly, else on the ground; false, outputs untouched, when the ray
  // meets neither.
  bool ScreenToWorld(float x, float y, float& outX, float& outY, bool groundOnly) const;
  // The screen point of a world point; a point in the camera's plane
  // (c.w = 0) lies far off screen.
  qvl::Point2_s WorldToScreen(const qvl::Vector3_s& point) const;
  void WorldToScreenInt(const qvl::Vector3_s& point, int& x, int& y) const;
  // The radius in pixels of a sphere at the point.
  float ScreenSizeOfRadius(const qvl::Vector3_s& point, float radius) const;
  // The scene object of a kind in the mask that the ray hits nearest, with
  // the hit point and normal; null when none is hit.
  SceneObject_c* PickSceneObject(int mask, const qvl::Vector3_s& origin,
                                 const qvl::Vector3_s& direction, qvl::Vector3_s& point,
                                 qvl::Vector3_s& normal) const;

  void SetLastMouse(float x, float y);
  float GetLastMouseX() const { return m_lastMouse[0]; }
  float GetLastMouseY() const { return m_lastMouse[1]; }
  int GetWidth() const { return static_cast<int>(m_width); }
  int GetHeight() const { return static_cast<int>(m_height); }

  // Where the match's walls go: the wall renderer's hand-off, which sits on
  // a floor above; not owned. Without it the walls go nowhere.
  void SetWallSink(WallEdgeSink* sink) { m_wallSink = sink; }
  // The name hash of the visual style in use, 0 for none.
  std::uint32_t GetVisualStyleNameHash() const;
  // The glow of the unit models, which the visual style sets.
  void SetCharacterGlow(float glow) { m_characterGlow = glow; }
  float GetCharacterGlow() const { return m_characterGlow; }

  // What the match tells and asks of its presentation.
  void fadeOut(float seconds) override { FadeOut(seconds); }
  void fadeIn(float seconds) override { FadeIn(seconds); }
  bool isFadedOut() const override { return GetFadeState() == ScreenFade_c::kBlack; }
  bool isFadedIn() const override { return GetFadeState() == ScreenFade_c::kClear; }
  void startIntroCamera() override { RestartIntroCamera(); }
  bool pollIntroCamera() override { return PollIntroCamera(); }
  void endStyleAndIntro() override { EndStyleAndIntro(false); }
  void releaseMatchMeshes() override {
    if (m_sceneObjectKinds) m_sceneObjectKinds->ReleaseKeptMeshes();
  }
  void setCameraControl(bool enabled) override { SetCursorEnabled(enabled); }
  bool isKillCameraShown() const override { return m_cameraType == CAM_KILL; }
  std::uint32_t visualStyleHash() const override { return GetVisualStyleNameHash(); }
  void setWorldBounds(const float min[3], const float max[3]) override {
    SetCameraBounds(min, max);
  }
  // ScreenToWorld of the point (a unit model under it counts); (0, 0) when
  // the ray meets nothing.
  Vec2 screenToWorld(float screenX, float screenY) const override;
  void setWallEdges(const std::int32_t* values, int edgeCount, bool atMatchStart) override {
    if (m_wallSink) m_wallSink->setWallEdges(values, edgeCount, atMatchStart);
  }
  // The screen point the pointer is put back to.
  void SetScreenPoint(int x, int y) {
    m_screenPoint[0] = x;
    m_screenPoint[1] = y;
  }
  int GetScreenPointX() const { return m_screenPoint[0]; }
  int GetScreenPointY() const { return m_screenPoint[1]; }

 private:
  // The colour settings of one set.
  struct ColourSet_s {
    qvl::ConfigVar_c* saturation = nullptr;
    qvl::ConfigVar_c* hue = nullptr;
    qvl::ConfigVar_c* contrast = nullptr;
    qvl::ConfigVar_c* tint[4] = {};
    qvl::ConfigVar_c* brightness = nullptr;
  };

  bool IsMapPreview() const;
  void CreateViewTargets();
  void CreateMapPreviewResources();
  // Points the post materials at "MainResolved" and the cross-fade at
  // "Main2".
  void BindResolvedTargets();
  void EaseColourCorrection();
  // Exchanges "MainResolved" and "Main2" and starts the cross-fade, unless
  // one runs.
  void SwapMainTargets();
  void UpdateFrame(float frameSeconds, float playbackSeconds, bool settleCamera);
  void UpdateCamera();
  void Composite();
  void DrawCrossFade();
  // The font of the debug texts and the name tags, loaded when first asked for.
  qvl::Font_c* DebugFont();
  void DrawDebugTexts();
  // The name tags of the units presented last, each centred over its unit.
  void DrawNameTags();
  void KeepProjectileMeshes();

  void DrawFadeQuad();
  // The 2D pass's cursor step, while the camera input is taken: the cursor
  // follows its position unless the pause menu is up or the intro camera
  // runs; outside a match it then stops choosing the window cursor.
  void UpdateCursor();

  // The viewport the conversions use: the render interface's current one,
  // else the screen.
  qvl::Point2_s ViewportSize() const;

  std::unique_ptr<ViewCameras_c> m_cameras;
  std::unique_ptr<SceneObjectKinds_c> m_sceneObjectKinds;
  std::unique_ptr<ViewStyles_c> m_styles;
  std::unique_ptr<qvl::Camera_c> m_camera;
  std::unique_ptr<SceneObject_c> m_cursorObject;
  ScreenFade_c m_fade;

  qvl::RenderTarget_c* m_mainResolved = nullptr;
  qvl::RenderTarget_c* m_main2 = nullptr;
  qvl::RenderTarget_c* m_mapPreview[2] = {};
  qvl::Material_c* m_material2D = nullptr;
  qvl::Material_c* m_material2DTex = nullptr;
  qvl::Material_c* m_crossFadeMaterial = nullptr;
  qvl::ShaderProgram_c* m_mapPreviewProgram = nullptr;
  qvl::ShaderProgram_c* m_compositeProgram = nullptr;
  qvl::Font_c* m_debugFont = nullptr;
  bool m_debugFontTried = false;
  std::vector<NameTag_s> m_nameTags;
  // The projectile meshes, kept loaded from the first match shown on.
  qvl::Mesh_c* m_keptMeshes[2] = {};
  QuadVertex_s m_previewQuad[4] = {};

  float m_lastPlaybackTime = 0.0f;
  float m_playbackStep = 0.0f;
  float m_clampedFrameTime = 0.0f;
  std::uint32_t m_frameCounter = 0;
  float m_crossFadeTimer = 0.0f;
  float m_mapPreviewTimer = 0.0f;
  bool m_mapPreviewHold = false;
  bool m_previewCleared = false;
  bool m_processing = true;
  int m_cameraInputCount = 0;
  int m_frameStartMs = -1000;
  void (*m_pagesDraw)() = nullptr;
  void (*m_markersDraw)() = nullptr;
  bool m_cursorEnabled = true;

  ColourSet_s m_colourSets[2];
  qvl::ConfigVar_c* m_fxaa = nullptr;
  qvl::ConfigVar_c* m_displayFps = nullptr;
  qvl::ConfigVar_c* m_displayDrawStats = nullptr;
  qvl::ConfigVar_c* m_startSpinning = nullptr;

  CameraBounds_s m_cameraBounds = {{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}};
  WallEdgeSink* m_wallSink = nullptr;
  int m_screenPoint[2] = {0, 0};
  float m_lastMouse[2] = {0.0f, 0.0f};
  float m_cursorPosition[2] = {0.0f, 0.0f};
  int m_cameraType = CAM_NONE;
  float m_characterGlow = 2.0f;
};

// The ground point (x, z) under the screen point, without picking; false,
// outputs untouched, without a view or when the ray misses the ground.
bool projectScreenToGround(float x, float y, float& outX, float& outY);
// The model-space position of the named bone of the object's skeleton in
// the world; false, out untouched, without skeleton, transform or bone.
bool getBoneWorldPosition(SceneObject_c* object, const char* boneName, qvl::Vector3_s& out);
