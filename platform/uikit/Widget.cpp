/*
 * Builds widgets as small trees of named child nodes and turns key and pointer input into calls
 * raised on the movie. Setters find the children again by name, so a constructor must add a child
 * before it runs the setter that looks it up. Input enters through OnKey, OnNav or OnPointer and
 * ends in Raise. The setters raise nothing, so code can set a value without triggering the call.
 */
#include "platform/uikit/Widget.h"

#include <algorithm>

#include "platform/uikit/Movie.h"

namespace uikit {

Widget::Widget(std::string name, float width, float height, std::string callName,
               std::string label)
    : DisplayNode(Type::kContainer, std::move(name)), m_callName(std::move(callName)) {
  this->width = width;
  this->height = height;
  AddChild(MakeRectangle("bg", width, height, kIdleColour));
  auto focus = MakeRectangle("focus", width, 3, kFocusColour);
  focus->matrix = Matrix2D::Translation(0, height - 3);
  focus->visible = false;
  AddChild(std::move(focus));
  TextFormat format;
  // Text takes 60 percent of the height, up to 24: height 30 gives size 18 and a top offset of 6,
  // height 60 gives size 24 and an offset of 18.
  format.size = std::min(height * 0.6f, 24.0f);
  auto text = MakeText("label", std::move(label), width - 16, height, format);
  text->matrix = Matrix2D::Translation(8, (height - format.size) * 0.5f);
  AddChild(std::move(text));
}

void Widget::SetFocused(bool focused) {
  m_focused = focused;
  FindChild("focus")->visible = focused;
}

void Widget::OnPointer(Movie& movie, Point local, std::uint32_t type) {
  // The release alone decides, and it must fall inside the widget, so dragging off before letting
  // go cancels the click.
  if (type == Event::kMouseUp && Rect{0, 0, width, height}.Contains(local)) Activate(movie);
}

// Takes the arguments by value so the name can go in front of its own copy. That array dies on
// return, so the pointer given to RaiseCall holds only during the call.
void Widget::Raise(Movie& movie, std::vector<Value> args) {
  if (m_callName.empty()) return;
  args.insert(args.begin(), Value(GetName()));
  movie.RaiseCall(m_callName, args.data(), static_cast<unsigned>(args.size()));
}

bool Button::OnNav(Movie& movie, NavKey key) {
  if (key != NavKey::kConfirm) return false;
  Activate(movie);
  return true;
}

Toggle::Toggle(std::string name, float width, float height, std::string callName,
               std::string label, bool on)
    : Widget(std::move(name), width, height, std::move(callName), std::move(label)), m_on(on) {
  auto mark = MakeRectangle("mark", height * 0.5f, height * 0.5f, 0xFFFFFFFFu);
  mark->matrix = Matrix2D::Translation(width - height * 0.75f, height * 0.25f);
  AddChild(std::move(mark));
  // m_on is already set; this gives the mark its matching colour, so it must follow AddChild.
  SetOn(on);
}

void Toggle::SetOn(bool on) {
  m_on = on;
  FindChild("mark")->colour = on ? 0xFF40C060u : 0xFF606060u;
}

bool Toggle::OnNav(Movie& movie, NavKey key) {
  // Left and right both flip the state, so left on an off toggle turns it on.
  if (key != NavKey::kConfirm && key != NavKey::kLeft && key != NavKey::kRight) return false;
  Activate(movie);
  return true;
}

void Toggle::Activate(Movie& movie) {
  SetOn(!m_on);
  Raise(movie, {Value(m_on)});
}

Slider::Slider(std::string name, float width, float height, std::string callName, float value,
               float step)
    : Widget(std::move(name), width, height, std::move(callName)), m_step(step) {
  auto fill = MakeRectangle("fill", width, height, 0xFF5080C0u);
  AddChild(std::move(fill));
  auto thumb = MakeRectangle("thumb", 8, height, 0xFFFFFFFFu);
  AddChild(std::move(thumb));
  SetValue(value);
}

void Slider::SetValue(float value) {
  m_value = std::clamp(value, 0.0f, 1.0f);
  FindChild("fill")->width = width * m_value;
  // Subtracting half the thumb's width of 8 centres it on the value: at width 200 and value 0.25
  // the fill is 50 wide and the thumb starts at 46.
  FindChild("thumb")->matrix = Matrix2D::Translation(width * m_value - 4, 0);
}

void Slider::Change(Movie& movie, float value) {
  const float before = m_value;
  SetValue(value);
  // Compared after clamping, so pressing right at 1 raises nothing, although OnNav still reports
  // the key as used.
  if (m_value != before) Raise(movie, {Value(static_cast<double>(m_value))});
}

bool Slider::OnNav(Movie& movie, NavKey key) {
  if (key == NavKey::kLeft) {
    Change(movie, m_value - m_step);
  } else if (key == NavKey::kRight) {
    Change(movie, m_value + m_step);
  } else {
    return false;
  }
  return true;
}

void Slider::OnPointer(Movie& movie, Point local, std::uint32_t type) {
  // The width test guards the division; positions beyond the edges are clamped in SetValue.
  if (width > 0 && (type == Event::kMouseDown || type == Event::kMouseMove)) {
    Change(movie, local.x / width);
  }
}

Spinner::Spinner(std::string name, float width, float height, std::string callName,
                 std::string label, std::vector<std::string> choices, unsigned index)
    : Widget(std::move(name), width, height, std::move(callName), std::move(label)),
      m_choices(std::move(choices)) {
  TextFormat format = Label().format;
  format.align = TextAlign::kRight;
  auto value = MakeText("value", "", width * 0.5f - 8, height, format);
  value->matrix = Matrix2D::Translation(width * 0.5f, Label().matrix.ty);
  AddChild(std::move(value));
  SetIndex(index);
}

void Spinner::SetIndex(unsigned index) {
  // Limits rather than wraps: index 7 of three choices becomes 2. The empty test keeps size() - 1
  // from underflowing.
  m_index = m_choices.empty() ? 0 : std::min<unsigned>(index, m_choices.size() - 1);
  FindChild("value")->text = m_choices.empty() ? "" : m_choices[m_index];
}

bool Spinner::OnNav(Movie& movie, NavKey key) {
  if (m_choices.empty() || (key != NavKey::kLeft && key != NavKey::kRight)) return false;
  const unsigned count = static_cast<unsigned>(m_choices.size());
  // Adding count - 1 steps back without going below zero in unsigned arithmetic: with three
  // choices, left from 0 gives 2.
  SetIndex(key == NavKey::kRight ? (m_index + 1) % count : (m_index + count - 1) % count);
  Raise(movie, {Value(static_cast<std::int32_t>(m_index))});
  return true;
}

void Spinner::Activate(Movie& movie) { OnNav(movie, NavKey::kRight); }

bool TextEntry::OnKey(Movie& movie, const Event& event) {
  const std::uint32_t code = event.keyCode;
  const bool shift = (event.modifiers & Event::kShift) != 0;
  std::string& text = Label().text;
  if (code == 8) {
    if (!text.empty()) text.pop_back();
    return true;
  }
  char c = 0;
  if (code >= 'A' && code <= 'Z') c = static_cast<char>(shift ? code : code - 'A' + 'a');
  if (code >= '0' && code <= '9') c = static_cast<char>(code);
  if (code == ' ') c = ' ';
  if (c) {
    text.push_back(c);
    return true;
  }
  // Only codes that typed nothing get a navigation meaning, so space enters a blank here and never
  // confirms.
  return OnNav(movie, navKeyOf(code));
}

bool TextEntry::OnNav(Movie& movie, NavKey key) {
  if (key != NavKey::kConfirm) return false;
  Activate(movie);
  return true;
}

ProgressBar::ProgressBar(std::string name, float width, float height, float fraction)
    : Widget(std::move(name), width, height, "") {
  AddChild(MakeRectangle("fill", 0, height, 0xFF40A0E0u));
  SetFraction(fraction);
}

void ProgressBar::SetFraction(float fraction) {
  m_fraction = std::clamp(fraction, 0.0f, 1.0f);
  FindChild("fill")->width = width * m_fraction;
}

Popup::Popup(std::string name, float width, float height, std::string title)
    : Widget(std::move(name), width, height, "", std::move(title)) {
  Background().colour = 0xF0181C24u;
  Label().format.align = TextAlign::kCentre;
  // The base centred the label over the panel's full height; this moves it into a title row at the
  // top.
  Label().height = 32;
  Label().matrix = Matrix2D::Translation(8, 8);
}

ImageArea::ImageArea(std::string name, float width, float height, std::string image)
    : Widget(std::move(name), width, height, "") {
  Background().colour = 0;
  AddChild(MakeImage("image", std::move(image), width, height));
}

}  // namespace uikit
