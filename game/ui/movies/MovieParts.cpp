/*
 * Builds the shared pieces of the movies: methods on display nodes, readers for their arguments,
 * two widgets that raise a call, and factories that place plain nodes. A method bound with
 * addMethod gets the raw argument array and its count, and can read it through boolArg, numberArg
 * and stringArg, which stand in a fallback or an empty string for what is missing. CallButton and
 * EntryField go the other way and raise their call through the movie, with arguments fixed at
 * construction.
 */
#include "game/ui/movies/MovieParts.h"

#include "platform/uikit/Movie.h"

namespace movieparts {

// The wrapper owns the method and drops the movie and the result slot, so a method bound here
// can't return anything to its caller.
void addMethod(uikit::DisplayNode& node, const std::string& name, Method_t method) {
  node.SetMember(name, uikit::Value(uikit::makeFunction(
                           [method = std::move(method)](uikit::Movie&, const uikit::Value* args,
                                                        unsigned count, uikit::Value&) {
                             method(args, count);
                           })));
}

// A value that is no bool counts as true when its number is not 0. The index is checked before
// args is touched, so args may be null when count is 0.
bool boolArg(const uikit::Value* args, unsigned count, unsigned index, bool fallback) {
  if (index >= count) return fallback;
  const uikit::Value& value = args[index];
  return value.IsBool() ? value.GetBool() : value.ToNumber() != 0;
}

double numberArg(const uikit::Value* args, unsigned count, unsigned index, double fallback) {
  return index < count ? args[index].ToNumber() : fallback;
}

std::string stringArg(const uikit::Value* args, unsigned count, unsigned index) {
  return index < count && args[index].IsString() ? args[index].GetString() : std::string();
}

std::string stringMember(const uikit::Value& object, const char* name) {
  uikit::Value value;
  return object.GetMember(name, value) && value.IsString() ? value.GetString() : std::string();
}

// Casting cuts the fraction off towards zero, so 3.9 gives "3" and -3.9 gives "-3". The number
// must fit in a long long.
std::string textMember(const uikit::Value& object, const char* name) {
  uikit::Value value;
  if (!object.GetMember(name, value) || value.IsUndefined()) return {};
  if (value.IsString()) return value.GetString();
  return std::to_string(static_cast<long long>(value.ToNumber()));
}

CallButton::CallButton(std::string name, float width, float height, std::string callName,
                       std::string label, std::vector<uikit::Value> args)
    : Button(std::move(name), width, height, "", std::move(label)),
      m_call(std::move(callName)),
      m_args(std::move(args)) {
  Label().format.align = uikit::TextAlign::kCentre;
}

void CallButton::SetEnabled(bool on) {
  enabled = on;
  Background().colour = on ? kIdleColour : 0x802A3140u;
  Label().format.colour = on ? kTextColour : 0xFF707070u;
}

// A disabled button does nothing, not even its click handler. With a handler set, the call is not
// raised.
void CallButton::Activate(uikit::Movie& movie) {
  if (!enabled) return;
  if (m_click) {
    m_click();
    return;
  }
  movie.RaiseCall(m_call, m_args.data(), static_cast<unsigned>(m_args.size()));
}

EntryField::EntryField(std::string name, float width, float height, std::string callName,
                       std::vector<uikit::Value> args, bool masked)
    : TextEntry(std::move(name), width, height, ""),
      m_call(std::move(callName)),
      m_args(std::move(args)),
      m_masked(masked) {}

// m_text holds the real text and the label is derived from it: "abcd" shows as "****" when masked.
void EntryField::SetEntered(std::string text) {
  m_text = std::move(text);
  SetText(m_masked ? std::string(m_text.size(), '*') : m_text);
}

bool EntryField::OnKey(uikit::Movie& movie, const uikit::Event& event) {
  // The kit edits the label: it edits the real text, then the label shows
  // it (masked or not).
  SetText(m_text);
  const bool used = TextEntry::OnKey(movie, event);
  // Takes the edited text back into m_text and masks the label again. Without it the edit would be
  // lost at the next key and a masked field would stay readable.
  SetEntered(GetText());
  return used;
}

void EntryField::Activate(uikit::Movie& movie) {
  // Works on a copy, so that the texts of earlier confirms don't pile up in m_args.
  std::vector<uikit::Value> args = m_args;
  args.emplace_back(m_text);
  movie.RaiseCall(m_call, args.data(), static_cast<unsigned>(args.size()));
}

std::shared_ptr<uikit::DisplayNode> makeText(const std::string& name, const std::string& text,
                                             float x, float y, float width, float height,
                                             float size, uikit::TextAlign align,
                                             std::uint32_t colour) {
  uikit::TextFormat format;
  format.size = size;
  format.align = align;
  format.colour = colour;
  auto node = uikit::DisplayNode::MakeText(name, text, width, height, format);
  node->matrix = uikit::Matrix2D::Translation(x, y);
  return node;
}

std::shared_ptr<uikit::DisplayNode> makeBox(const std::string& name, float x, float y, float width,
                                            float height, std::uint32_t colour) {
  auto node = uikit::DisplayNode::MakeRectangle(name, width, height, colour);
  node->matrix = uikit::Matrix2D::Translation(x, y);
  return node;
}

std::shared_ptr<uikit::DisplayNode> makeGroup(const std::string& name, float x, float y) {
  auto node = uikit::DisplayNode::MakeContainer(name);
  node->matrix = uikit::Matrix2D::Translation(x, y);
  return node;
}

// The shift of pivot * (1 - scale) cancels what scaling does to the pivot. With scale 2, pivotX 50
// and x 100 the translation is 50, and the pivot lands on 50 + 2 * 50 = 150, where it was
// unscaled.
void scaleAbout(uikit::DisplayNode& node, float scale, float pivotX, float pivotY, float x, float y) {
  // The pivot is in the node's own space; (x, y) is where the node sits
  // unscaled.
  node.matrix = {scale, 0, 0, scale, x + pivotX * (1 - scale), y + pivotY * (1 - scale)};
}

}  // namespace movieparts
