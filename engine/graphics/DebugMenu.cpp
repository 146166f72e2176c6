/*
 * Flattens the configuration tree into a list of rows and draws the part that fits as a scrolling
 * overlay, with names on the left and values on the right. Draw drives the work: it loads the font
 * on first use, rebuilds the rows, applies input, then settles the scroll position and paints.
 * Rebuild and input share the cursor index: Append notes which namespace or variable lies under
 * it, and Activate later acts on that note. Rows hold plain pointers into the tree, so they are
 * rebuilt before use instead of being kept from frame to frame.
 */
#include "engine/graphics/DebugMenu.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/components/ResourceSystem.h"
#include "engine/core/config/ConfigSystem.h"
#include "engine/core/string/StringFunctions.h"
#include "engine/graphics/FontSystem.h"
#include "engine/graphics/Graphics2DSystem.h"
#include "engine/graphics/GraphicsSystem.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/ShaderProgram.h"
#include "engine/graphics/Texture.h"
#include "engine/input/InputSystem.h"

namespace qvl {

namespace {

constexpr std::int32_t kMinWidth = 256;
constexpr std::int32_t kMinHeight = 64;

// Case-insensitive name order; names that differ only in case keep a fixed
// order among themselves.
bool nameLess(const String_c& a, const String_c& b) {
  int order = stringCompareNoCase(a.Data(), b.Data());
  if (order != 0) return order < 0;
  return stringCompare(a.Data(), b.Data()) < 0;
}

// Takes channels from 0 to 255 and scales them to the 0 to 1 range that PackColour is given, so
// 255 becomes 1.0. Without a graphics system the result is 0.
std::uint32_t colour(int r, int g, int b, int a) {
  GraphicsSystem_c* graphics = GraphicsSystem_c::GetInstance();
  if (!graphics) return 0;
  return graphics->PackColour(r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f);
}

// The material of the menu's quads: the default texture through the 2D
// shaders, blended by source alpha, without depth test or depth writes. Null
// without a resource system or a default texture.
Material_c* makeMenuMaterial() {
  ResourceSystem_c* resources = ResourceSystem_c::GetInstance();
  GraphicsSystem_c* graphics = GraphicsSystem_c::GetInstance();
  if (!resources || !graphics) return nullptr;
  Texture_c* texture = graphics->GetDefaultTexture();
  if (!texture) return nullptr;
  Material_c* material = resources->CreateMaterial("DebugMenu.qvlmtl");
  if (material) material->SetTexture(0, texture);
  // Given back before the null check below, so the texture reference is dropped whether or not the
  // material could be made.
  texture->Release();
  if (!material) return nullptr;
  if (ShaderProgram_c* program =
          GraphicsSystem_c::GetResourceInterface()->GetShaderProgram("Shaders/vs_2D.hlsl",
                                                                     "Shaders/ps_2D.hlsl")) {
    material->SetShaderProgram(program, 0);
    program->Release();
  }
  MaterialRenderState& state = material->GetRenderState();
  state.alphaBlend = true;
  material->SetBlendModes(kBlendModeSrcAlpha, kBlendModeInvSrcAlpha, kBlendModeSrcAlpha,
                          kBlendModeInvSrcAlpha);
  state.zEnable = false;
  state.zWrites = false;
  material->UpdateTransparency();
  return material;
}

// Looks only at the namespace's own variables, not at those of its children; AddRows therefore
// checks for children separately.
bool anyVisible(const ConfigNamespace_s* nameSpace) {
  for (const auto& slot : nameSpace->variables) {
    if (slot.value->IsVisible()) return true;
  }
  return false;
}

}  // namespace

DebugMenu_c::DebugMenu_c() = default;

DebugMenu_c::~DebugMenu_c() {
  Release();
}

void DebugMenu_c::Init() {
  if (ConfigSystem_c* config = ConfigSystem_c::GetInstance()) {
    m_x = config->GetInt("X", "DebugMenu", 2, false, false)->GetInt();
    m_y = config->GetInt("Y", "DebugMenu", 2, false, false)->GetInt();
    std::uint32_t width = config->GetUInt("Width", "DebugMenu", 480, false, false)->GetUInt();
    std::uint32_t height = config->GetUInt("Height", "DebugMenu", 256, false, false)->GetUInt();
    // Clamped while still unsigned, so the cast cannot turn a huge setting negative: 100 becomes
    // 256, 480 stays, and 40000 becomes 32767. The height below is treated the same way with its
    // own minimum.
    m_width = width <= std::uint32_t(kMinWidth)
                  ? kMinWidth
                  : static_cast<std::int32_t>(std::min(width, 0x7FFFu));
    m_height = height <= std::uint32_t(kMinHeight)
                   ? kMinHeight
                   : static_cast<std::int32_t>(std::min(height, 0x7FFFu));
    // The variables themselves are kept here, not their values, so a later change to either switch
    // is seen the next time Rebuild or AddRows reads it.
    m_initialMenuExpand = config->GetBool("InitialMenuExpand", "DebugMenu", false, false, false);
    m_showAllVars = config->GetBool("ShowAllVars", "Config", false, false, false);
  }
  // The font loads when the menu is first drawn open.
  if (m_font) m_font->Release();
  m_font = nullptr;
  m_fontTried = false;
}

// Tries once only. After a failure m_font stays null and later frames skip the load, until Init or
// Release clears m_fontTried.
void DebugMenu_c::LoadFont() {
  if (m_fontTried) return;
  m_fontTried = true;
  m_font = new Font_c();
  m_font->AddRef();
  if (!m_font->LoadFromFile("Fonts/Courier New_10.fnt")) {
    m_font->Release();
    m_font = nullptr;
  }
  // HandleInput runs before Draw works out the page size, so the first frame needs a value here
  // for paging and scrolling.
  m_pageRows = static_cast<std::uint32_t>(m_height / LineHeight());
}

void DebugMenu_c::Release() {
  if (m_font) m_font->Release();
  m_font = nullptr;
  m_fontTried = false;
  if (m_material) m_material->Release();
  m_material = nullptr;
}

// Never returns less than 1, even without a font, because callers divide by it.
std::int32_t DebugMenu_c::LineHeight() const {
  std::int32_t height = m_font ? m_font->GetLineHeight() - 1 : 0;
  return height > 0 ? height : 1;
}

void DebugMenu_c::Draw() {
  if (!m_isOpen) return;
  // The order matters: input needs fresh rows and the selection that Rebuild records. Activate may
  // rebuild the rows again, so their count is read only after HandleInput.
  LoadFont();
  Rebuild();
  HandleInput();

  const std::int32_t lineHeight = LineHeight();
  m_pageRows = static_cast<std::uint32_t>(m_height / lineHeight);
  const std::int64_t rows = m_rows.Count();
  const std::int64_t pageRows = m_pageRows;
  std::int64_t scrollTop = m_scrollTop;
  std::int64_t end = std::min(scrollTop + pageRows, rows);
  // Pulls the page back when it would run past the end, as after a namespace closes. With 20 rows,
  // a page of 16 and scrollTop 10, only 10 rows would show, so scrollTop becomes 4 and the page is
  // full again. With fewer rows than a page it becomes 0.
  if (end == rows && end - scrollTop < pageRows) {
    scrollTop = std::max<std::int64_t>(rows - pageRows, 0);
    end = std::min(scrollTop + pageRows, rows);
  }
  m_scrollTop = static_cast<std::uint32_t>(scrollTop);
  const std::int64_t shown = end - scrollTop;
  const std::int64_t menuHeight = std::min<std::int64_t>(m_height, rows * lineHeight);

  // The material is made at the first frame drawn, so that a menu never
  // opened holds no textures or shaders.
  if (!m_material) m_material = makeMenuMaterial();
  GraphicsSystem_c* graphics = GraphicsSystem_c::GetInstance();
  const std::int64_t screenWidth = graphics ? graphics->GetScreenWidth() : 0;
  const std::int64_t screenHeight = graphics ? graphics->GetScreenHeight() : 0;
  // A negative position counts from the far edge of the screen, with 2 left for the border. For x
  // = -10, a width of 480 and a screen of 1920, left is 1428 and the border ends at 1910, 10 short
  // of the edge. The vertical case uses the height of the rows shown, so a short menu still sits
  // at the bottom.
  const std::int64_t left = m_x >= 0 ? m_x : screenWidth + m_x - m_width - 2;
  const std::int64_t top = m_y >= 0 ? m_y : screenHeight + m_y - menuHeight - 2;

  if (Graphics2DSystem_c* g2d = Graphics2DSystem_c::GetInstance()) {
    g2d->DrawQuad(int(left - 2), int(top - 2), m_width + 4, int(menuHeight + 4), 0, 0, 1, 1,
                  colour(0, 0, 0, 160), m_material);
    // The scroll bar appears only when some rows are hidden, which also keeps rows above zero for
    // the divisions. With 64 rows, a page of 16, a line height of 16 and scrollTop 16, the bar
    // starts 64 below the top and is 64 high out of 256.
    if (shown < rows) {
      g2d->DrawQuad(int(left + m_width - 9), int(top + pageRows * scrollTop * lineHeight / rows),
                    10, int(shown * menuHeight / rows), 0, 0, 1, 1, colour(0x30, 0x60, 0xE0, 255),
                    m_material);
    }
  }

  if (FontSystem_c* fonts = FontSystem_c::GetInstance()) {
    for (std::int64_t i = scrollTop; i < end; ++i) {
      const MenuRow_s& row = m_rows[static_cast<std::int32_t>(i)];
      const bool selected = i == m_cursor;
      char label[kLabelSize];
      // Two spaces per level below the first, as deep as the label allows.
      std::int32_t indent = std::clamp(2 * (row.depth - 1), 0, kLabelSize - 2);
      std::memset(label, ' ', static_cast<std::size_t>(indent));
      const char* name;
      if (row.variable) {
        name = row.variable->GetDescription().IsEmpty() ? row.variable->GetName().Data()
                                                        : row.variable->GetDescription().Data();
      } else {
        name = row.nameSpace->name.Data();
      }
      // What is left after the indent and the terminator: at depth 3 the indent is 4, so up to 123
      // characters of the name fit and the rest is cut. The deepest indent, 126, still leaves room
      // for one.
      std::size_t room = static_cast<std::size_t>(kLabelSize - 1 - indent);
      std::size_t length = std::min(std::strlen(name), room);
      std::memcpy(label + indent, name, length);
      label[indent + static_cast<std::int32_t>(length)] = '\0';

      std::uint32_t textColour;
      // Blue marks namespaces, green editable variables and grey the read-only ones; the row under
      // the cursor gets the lighter shade.
      if (!row.variable) {
        textColour = selected ? colour(192, 232, 255, 255) : colour(112, 176, 255, 255);
      } else if (row.variable->IsEditable()) {
        textColour = selected ? colour(208, 255, 208, 255) : colour(48, 255, 48, 255);
      } else {
        textColour = selected ? colour(232, 232, 232, 255) : colour(184, 184, 184, 255);
      }
      const int lineTop = int(top + (i - scrollTop) * lineHeight);
      // The label goes through "%s" so that a percent sign in a name or description is not read as
      // a format.
      fonts->DrawTextFormat(int(left), lineTop, textColour, m_font, 0, "%s", label);
      if (row.variable) {
        String_c value;
        row.variable->ToString(value);
        fonts->DrawTextFormat(int(left + m_width - 12), lineTop, textColour, m_font, 2, "%s",
                              value.Data());
      }
    }
  }
  // From the next frame on, Rebuild no longer applies InitialMenuExpand, so namespaces closed by
  // the user stay closed.
  m_builtOnce = true;
}

void DebugMenu_c::Rebuild() {
  m_rows.RemoveAll();
  ConfigSystem_c* config = ConfigSystem_c::GetInstance();
  if (!config) return;
  ConfigNamespace_s* root = config->GetRoot();
  // The root gets no row of its own, so nobody could open it again; it is forced open here or the
  // menu would be empty.
  root->expanded = true;
  if (!m_builtOnce && m_initialMenuExpand && m_initialMenuExpand->GetBool())
    root->SetExpanded(true, true);
  AddRows(root, 0);
}

void DebugMenu_c::Append(ConfigNamespace_s* nameSpace, ConfigVar_c* variable, std::int32_t depth) {
  // The count before the push is the index the new row will get, so this matches exactly the row
  // under the cursor. If the list ends before the cursor, the previous selection stays in place,
  // and Activate has to check for that.
  if (static_cast<std::uint32_t>(m_rows.Count()) == m_cursor) {
    m_selectedNamespace = nameSpace;
    m_selectedVariable = variable;
    m_selectedDepth = depth;
  }
  m_rows.PushBack({nameSpace, variable, depth});
}

// Walks the tree depth first: the namespace's row, its sorted variables, then its sorted children.
// The root has depth 0, so its variables and child namespaces are at 1 and a child's variables at
// 2. A namespace without visible variables still gets a row if it has children, and a closed one
// adds nothing below its row.
void DebugMenu_c::AddRows(ConfigNamespace_s* nameSpace, std::int32_t depth) {
  const bool showAll = m_showAllVars && m_showAllVars->GetBool();
  const bool shown = showAll || anyVisible(nameSpace);
  if (depth > 0 && (shown || nameSpace->children.Count() > 0)) Append(nameSpace, nullptr, depth);
  if (!nameSpace->expanded) return;

  std::vector<ConfigVar_c*> variables;
  for (const auto& slot : nameSpace->variables) {
    if (showAll || slot.value->IsVisible()) variables.push_back(slot.value);
  }
  std::sort(variables.begin(), variables.end(),
            [](ConfigVar_c* a, ConfigVar_c* b) { return nameLess(a->GetName(), b->GetName()); });
  for (ConfigVar_c* variable : variables) Append(nullptr, variable, depth + 1);

  std::vector<ConfigNamespace_s*> children;
  for (const auto& slot : nameSpace->children) children.push_back(slot.value);
  std::sort(children.begin(), children.end(),
            [](ConfigNamespace_s* a, ConfigNamespace_s* b) { return nameLess(a->name, b->name); });
  for (ConfigNamespace_s* child : children) AddRows(child, depth + 1);
}

void DebugMenu_c::MoveUp(std::uint32_t count) {
  // Stops at row 0 instead of wrapping the unsigned cursor: from row 3, a page of 16 up gives 0.
  // The page scrolls only if the cursor has left it at the top.
  m_cursor = m_cursor > count ? m_cursor - count : 0;
  m_scrollTop = std::min(m_scrollTop, m_cursor);
}

void DebugMenu_c::MoveDown(std::uint32_t count) {
  if (m_rows.IsEmpty()) return;
  const std::uint64_t last = static_cast<std::uint64_t>(m_rows.Count()) - 1;
  // Added in 64 bits so the sum cannot wrap, then held to the last row. This also brings back a
  // cursor left beyond a shortened list.
  m_cursor =
      static_cast<std::uint32_t>(std::min<std::uint64_t>(std::uint64_t(m_cursor) + count, last));
  // Scrolls just far enough to make the cursor the last visible row. With a page of 16 and
  // scrollTop 0, moving to row 16 gives scrollTop 1, showing rows 1 to 16.
  if (std::uint64_t(m_cursor) >= std::uint64_t(m_scrollTop) + m_pageRows)
    m_scrollTop = m_cursor + 1 - std::min(m_pageRows, m_cursor + 1);
}

void DebugMenu_c::HandleInput() {
  InputSystem_c* input = InputSystem_c::GetInstance();
  if (!input) return;
  const Keyboard_c* keyboard = input->keyboard;
  const Gamepad_c* pad = input->GetGamepad(0);
  // A missing keyboard or pad reads as nothing pressed, so either device works without the other.
  auto key = [keyboard](int scanCode) { return keyboard && keyboard->pressed[scanCode]; };
  auto button = [pad](int index) { return pad && pad->pressed[index]; };
  const bool shoulder = pad && pad->current[PAD_LEFT_SHOULDER];

  // Paging is tested first because shoulder plus up would also match the single step below. The
  // chain allows one move per frame.
  if (key(KEY_PRIOR) || (shoulder && button(PAD_UP))) {
    MoveUp(m_pageRows);
  } else if (key(KEY_NEXT) || (shoulder && button(PAD_DOWN))) {
    MoveDown(m_pageRows);
  } else if (key(KEY_UP) || button(PAD_UP)) {
    MoveUp(1);
  } else if (key(KEY_DOWN) || button(PAD_DOWN)) {
    MoveDown(1);
  }

  const bool left = key(KEY_LEFT) || button(PAD_LEFT);
  const bool right = key(KEY_RIGHT) || button(PAD_RIGHT);
  const bool enter = key(KEY_RETURN) || key(KEY_SPACE) || button(PAD_A);
  if (left || right || enter) Activate(left, right);
}

void DebugMenu_c::Activate(bool left, bool right) {
  // The recorded selection may be stale when the cursor lies past the end of the list, so nothing
  // is done then.
  if (static_cast<std::uint32_t>(m_rows.Count()) <= m_cursor) return;
  if (m_selectedNamespace) {
    const bool opening = !m_selectedNamespace->expanded;
    m_selectedNamespace->expanded = opening;
    const std::uint32_t visibleEnd = std::min<std::uint32_t>(
        m_scrollTop + m_pageRows, static_cast<std::uint32_t>(m_rows.Count()));
    // Opening a namespace on the bottom line of a full page would put its contents out of sight.
    // With a page of 16, scrollTop 0 and the cursor on row 15, scrollTop becomes 1 and the first
    // new row shows. If no row was added at the end of the list, Draw moves the page back.
    const bool lastOfFullPage = visibleEnd == m_cursor + 1 && visibleEnd >= m_pageRows;
    Rebuild();
    if (opening && lastOfFullPage) ++m_scrollTop;
    return;
  }
  ConfigVar_c* variable = m_selectedVariable;
  if (!variable || !variable->IsEditable()) return;
  switch (variable->GetType()) {
    // Strings cannot be edited from here, and they return without a Notify.
    case CONFIGVAR_STRING:
      return;
    case CONFIGVAR_BOOL:
      variable->SetBool(!variable->GetBool());
      break;
    default:
      // Numbers need a direction, and left wins if both are pressed. Booleans above flip on any of
      // the three inputs.
      if (left)
        variable->Decrement();
      else if (right)
        variable->Increment();
      break;
  }
  variable->Notify();
}

}  // namespace qvl
