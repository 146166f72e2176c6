// qvl::DebugMenu_c: an overlay that lists the configuration tree as
// namespaces and variables, shows the values and lets the keyboard or the
// first game pad step numbers, toggle booleans and open or close namespaces.
// It is drawn, and takes input, only while it is open; the rows are rebuilt
// every drawn frame, and the namespaces keep their expanded flags in the tree.
#pragma once

#include <cstdint>

#include "engine/core/memory/Vector.h"

namespace qvl {

class ConfigVar_c;
class Font_c;
class Material_c;
struct ConfigNamespace_s;

struct MenuRow_s {
  ConfigNamespace_s* nameSpace;  // null for a variable row
  ConfigVar_c* variable;         // null for a namespace row
  std::int32_t depth;
};

class DebugMenu_c {
 public:
  static constexpr int kLabelSize = 128;

  DebugMenu_c();
  ~DebugMenu_c();
  DebugMenu_c(const DebugMenu_c&) = delete;
  DebugMenu_c& operator=(const DebugMenu_c&) = delete;

  // Reads the position, the size and the two switches from the
  // configuration and loads the font; the material follows at the first
  // frame drawn.
  void Init();
  // Releases the font and the material.
  void Release();
  void ClearRows() { m_rows.RemoveAll(); }

  // While open: rebuilds the rows, handles this frame's input and draws.
  void Draw();
  void Rebuild();
  void AddRows(ConfigNamespace_s* nameSpace, std::int32_t depth);
  void HandleInput();
  void MoveDown(std::uint32_t count);

  bool IsOpen() const { return m_isOpen; }
  void SetOpen(bool open) { m_isOpen = open; }

  const Vector_c<MenuRow_s>& GetRows() const { return m_rows; }
  std::uint32_t GetCursor() const { return m_cursor; }
  std::uint32_t GetScrollTop() const { return m_scrollTop; }
  std::uint32_t GetPageRows() const { return m_pageRows; }
  std::int32_t GetWidth() const { return m_width; }
  std::int32_t GetHeight() const { return m_height; }
  ConfigNamespace_s* GetSelectedNamespace() const { return m_selectedNamespace; }
  ConfigVar_c* GetSelectedVariable() const { return m_selectedVariable; }

 private:
  void Append(ConfigNamespace_s* nameSpace, ConfigVar_c* variable, std::int32_t depth);
  void MoveUp(std::uint32_t count);
  void Activate(bool left, bool right);
  std::int32_t LineHeight() const;
  void LoadFont();

  std::int32_t m_x = 0;
  std::int32_t m_y = 0;
  std::int32_t m_width = 640;
  std::int32_t m_height = 160;
  Font_c* m_font = nullptr;
  bool m_fontTried = false;
  Material_c* m_material = nullptr;
  Vector_c<MenuRow_s> m_rows;
  ConfigNamespace_s* m_selectedNamespace = nullptr;
  ConfigVar_c* m_selectedVariable = nullptr;
  std::int32_t m_selectedDepth = 0;
  std::uint32_t m_cursor = 0;
  std::uint32_t m_scrollTop = 0;
  std::uint32_t m_pageRows = 0;
  ConfigVar_c* m_initialMenuExpand = nullptr;
  ConfigVar_c* m_showAllVars = nullptr;
  bool m_isOpen = false;
  bool m_builtOnce = false;
};

}  // namespace qvl
