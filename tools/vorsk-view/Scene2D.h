// The "2d" scene: screen-space quads in several materials (opaque and
// checkered, blended, added), text in the debug menu's font and in the
// interface font with the drop shadow, and debug lines drawn in pixels.
#pragma once

#include <string>

#include "tools/vorsk-view/ViewScene.h"

namespace qvl {
class Font_c;
class Material_c;
}  // namespace qvl

namespace vorsk_view {

class Scene2D_c : public ViewScene_c {
 public:
  Scene2D_c() = default;
  ~Scene2D_c() override;
  Scene2D_c(const Scene2D_c&) = delete;
  Scene2D_c& operator=(const Scene2D_c&) = delete;

  bool Load(std::string& error) override;
  void Draw(float time, int width, int height) override;

 private:
  void DrawQuads(float time);
  void DrawTexts(int width);
  void DrawLines(int width, int height);

  qvl::Material_c* m_checker = nullptr;
  qvl::Material_c* m_blended = nullptr;
  qvl::Material_c* m_added = nullptr;
  qvl::Font_c* m_menuFont = nullptr;
  qvl::Font_c* m_textFont = nullptr;
};

}  // namespace vorsk_view
