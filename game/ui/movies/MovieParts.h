// What our HUD movies are built of beyond the kit's widgets: methods on a
// named instance, a button that raises its call with fixed arguments, text
// fields, panels and the reading of a method's arguments.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/uikit/DisplayNode.h"
#include "platform/uikit/Value.h"
#include "platform/uikit/Widget.h"

namespace movieparts {

// The stage every HUD movie is laid out on.
constexpr float kStageWidth = 960;
constexpr float kStageHeight = 544;
constexpr std::uint32_t kPanelColour = 0xD0182028u;
constexpr std::uint32_t kTextColour = 0xFFF0F0F0u;
constexpr std::uint32_t kDimTextColour = 0xFFA0A8B0u;

using Method_t = std::function<void(const uikit::Value* args, unsigned count)>;

// A method of the instance the game invokes by the instance's path.
void addMethod(uikit::DisplayNode& node, const std::string& name, Method_t method);

// The argument of the index as a bool, number or string; the fallback
// when the call gave fewer.
bool boolArg(const uikit::Value* args, unsigned count, unsigned index, bool fallback = false);
double numberArg(const uikit::Value* args, unsigned count, unsigned index, double fallback = 0);
std::string stringArg(const uikit::Value* args, unsigned count, unsigned index);

// A member of an object the game hands over: stringMember gives a string
// member's text, "" for a missing or other member; textMember also writes a
// number member as a whole number.
std::string stringMember(const uikit::Value& object, const char* name);
std::string textMember(const uikit::Value& object, const char* name);

// A button that raises its call with the arguments it was given, without
// its name first, or runs its click handler.
class CallButton : public uikit::Button {
 public:
  CallButton(std::string name, float width, float height, std::string callName, std::string label,
             std::vector<uikit::Value> args = {});
  // Enabled buttons take the pointer and show their idle colour; disabled
  // ones are dimmed.
  void SetEnabled(bool on);
  void SetText(std::string text) { Label().text = std::move(text); }
  // A click handled in the movie instead of the call.
  void SetClick(std::function<void()> click) { m_click = std::move(click); }

 protected:
  void Activate(uikit::Movie& movie) override;

 private:
  std::string m_call;
  std::vector<uikit::Value> m_args;
  std::function<void()> m_click;
};

// A line of text typed in that raises its call with the arguments it was
// given and the text after them when confirmed. A masked field shows one
// "*" per character.
class EntryField : public uikit::TextEntry {
 public:
  EntryField(std::string name, float width, float height, std::string callName,
             std::vector<uikit::Value> args, bool masked);
  const std::string& GetEntered() const { return m_text; }
  void SetEntered(std::string text);
  bool OnKey(uikit::Movie& movie, const uikit::Event& event) override;
  // A click only gives the field the focus; the confirm key sends it.
  void OnPointer(uikit::Movie&, uikit::Point, std::uint32_t) override {}

 protected:
  void Activate(uikit::Movie& movie) override;

 private:
  std::string m_call;
  std::vector<uikit::Value> m_args;
  bool m_masked;
  std::string m_text;
};

// A text field at (x, y).
std::shared_ptr<uikit::DisplayNode> makeText(const std::string& name, const std::string& text,
                                             float x, float y, float width, float height,
                                             float size, uikit::TextAlign align = uikit::TextAlign::kLeft,
                                             std::uint32_t colour = kTextColour);
// A filled rectangle at (x, y).
std::shared_ptr<uikit::DisplayNode> makeBox(const std::string& name, float x, float y, float width,
                                            float height, std::uint32_t colour);
// An empty container at (x, y).
std::shared_ptr<uikit::DisplayNode> makeGroup(const std::string& name, float x, float y);

// The node's matrix scaled about the point (in its parent's space) that
// stays where it is.
void scaleAbout(uikit::DisplayNode& node, float scale, float pivotX, float pivotY, float x, float y);

}  // namespace movieparts
