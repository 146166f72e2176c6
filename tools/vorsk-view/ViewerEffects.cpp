/*
 * Runs one test effect inside the visual-effects system for a viewer scene. Start borrows the
 * existing system or makes its own, then hands it an effect attached to a renderable on a new
 * scene object. Update feeds the system the camera basis, time and step each frame, and the
 * destructor undoes the setup in reverse.
 */
#include "tools/vorsk-view/ViewerEffects.h"

#include <utility>

#include "engine/components/GameObject.h"
#include "engine/components/TransformComponent.h"
#include "engine/graphics/GraphicsSystem.h"
#include "engine/graphics/RenderScene.h"
#include "engine/graphics/RenderableComponent.h"
#include "engine/graphics/ViewComponent.h"
#include "engine/graphics/VisualEffects.h"

namespace vorsk_view {

ViewerEffects_c::~ViewerEffects_c() {
  // The effect goes before the object because it was attached to that object's renderable. The
  // handle is cleared before the dead instances are deleted.
  if (TestEffect_c* effect = GetEffect()) effect->Kill();
  m_effect.Set(nullptr);
  if (qvl::VisualEffects_c* effects = qvl::VisualEffects_c::GetInstance()) {
    effects->DeleteDeadInstances();
  }
  if (m_object) {
    if (qvl::RenderScene_c* scene = qvl::GraphicsSystem_c::GetRenderScene()) {
      scene->RemoveObject(m_object);
    }
    delete m_object;
  }
  // Empty when Start found an existing system, so a borrowed one is left alone.
  m_ownSystem.reset();
}

TestEffect_c* ViewerEffects_c::GetEffect() const {
  return static_cast<TestEffect_c*>(m_effect.Get());
}

bool ViewerEffects_c::Start(std::vector<qvl::Vector3_s> smokeSources,
                            std::vector<TestEffect_c::Tracer_s> tracers, std::string& error) {
  qvl::RenderScene_c* scene = qvl::GraphicsSystem_c::GetRenderScene();
  if (!scene) {
    error = "the effects have no render scene";
    return false;
  }
  qvl::VisualEffects_c* effects = qvl::VisualEffects_c::GetInstance();
  if (!effects) {
    m_ownSystem.reset(qvl::CreateVisualEffects(nullptr));
    effects = m_ownSystem.get();
  }

  m_object = new qvl::GameObject_c();
  auto* renderable = static_cast<qvl::RenderableComponent_c*>(
      m_object->AddComponent(qvl::RenderableComponent_c::Pool_t::Instance().GetTypeId()));
  m_object->InitialiseComponents();
  scene->AddObjectAutoId(m_object);
  auto* effect = new TestEffect_c(std::move(smokeSources), std::move(tracers));
  if (!renderable || !effect) {
    delete effect;
    error = "the test effect cannot be made";
    return false;
  }
  effect->AttachRenderable(renderable);
  effects->StartInstance(m_effect, effect, 0);
  return true;
}

void ViewerEffects_c::Update(float time, qvl::ViewComponent_c* camera) {
  qvl::VisualEffects_c* effects = qvl::VisualEffects_c::GetInstance();
  if (!effects) return;
  if (camera && camera->GetTransform()) {
    // The world matrix's rows are the camera's right, up, forward and
    // position.
    const qvl::Matrix44_s& world = camera->GetTransform()->GetWorldMatrix();
    const auto row = [&](int index) {
      return qvl::Vector3_s{world.m[index][0], world.m[index][1], world.m[index][2]};
    };
    effects->SetCamera(row(1), row(2), row(3));
  }
  // Happens once, after the first camera basis is set and before any time step.
  if (!m_built) {
    if (TestEffect_c* effect = GetEffect()) effect->Start();
    m_built = true;
  }
  effects->SetTime(time);
  // A time that runs backwards gives a step of 0, and the next step counts from the earlier time:
  // 1.0, 0.5, 0.75 give steps 1.0, 0 and 0.25.
  effects->Update(time > m_lastTime ? time - m_lastTime : 0.0f);
  m_lastTime = time;
}

}  // namespace vorsk_view
