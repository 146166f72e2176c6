/*
 * Tracks touch contacts by id in a fixed array and passes the live ones to the input system's
 * touch elements. Touch records positions as they are reported; Update then works out the movement
 * and the began, held or ended state, removes contacts that had already ended, and routes the
 * rest. The virtual touchpad feeds the left mouse button through the same path.
 */
#include "engine/input/Touchpad.h"

#include "engine/input/InputSystem.h"
#include "engine/input/TouchElement.h"

namespace qvl {

void Touchpad_c::Touch(int id, float x, float y) {
  const Point2_s point{scaleX * x + offsetX, scaleY * y + offsetY};
  TouchContact_s* contact = FindContact(id);
  if (!contact) {
    // With the array full a new contact is ignored, while known ones still move.
    if (contactCount == kMaxContacts) return;
    contact = &contacts[contactCount++];
    *contact = TouchContact_s();
    contact->id = id;
    contact->startX = contact->previousX = point.x;
    contact->startY = contact->previousY = point.y;
    // Decided once, where the contact lands: sliding out of a blocked area does not unblock it.
    for (const Rectangle_c& rectangle : blockedRects) {
      if (rectangle.Contains(point)) {
        contact->blocked = true;
        break;
      }
    }
  }
  contact->x = point.x;
  contact->y = point.y;
  contact->touched = true;
}

void Touchpad_c::SetMapping(float sourceX, float sourceY, float sourceWidth, float sourceHeight,
                            float width, float height) {
  targetWidth = width;
  targetHeight = height;
  // The source's width and height must not be zero.
  scaleX = width / sourceWidth;
  scaleY = height / sourceHeight;
  // Maps the source's left edge to 0: for a source at 100, 200 wide, and a target width of 400,
  // the scale is 2 and the offset -200, so 100 maps to 0 and 300 to 400.
  offsetX = -sourceX * scaleX;
  offsetY = -sourceY * scaleY;
}

int Touchpad_c::CountActiveContacts() const {
  int count = 0;
  for (int i = 0; i < contactCount; ++i) count += IsLive(contacts[i]);
  return count;
}

bool Touchpad_c::AnyContactInRect(const Point2_s& minimum, const Point2_s& maximum) const {
  for (int i = 0; i < contactCount; ++i) {
    const TouchContact_s& c = contacts[i];
    if (IsLive(c) && minimum.x <= c.x && c.x <= maximum.x && minimum.y <= c.y && c.y <= maximum.y)
      return true;
  }
  return false;
}

TouchContact_s* Touchpad_c::FindContact(int id) {
  for (int i = 0; i < contactCount; ++i) {
    if (contacts[i].id == id) return &contacts[i];
  }
  return nullptr;
}

void Touchpad_c::Update(float dt) {
  int i = 0;
  while (i < contactCount) {
    TouchContact_s& contact = contacts[i];
    contact.dx = contact.x - contact.previousX;
    contact.dy = contact.y - contact.previousY;
    contact.previousX = contact.x;
    contact.previousY = contact.y;
    if (contact.touched) {
      if (contact.state == TOUCH_CONTACT_NEW) {
        contact.state = TOUCH_CONTACT_BEGAN;
      } else {
        contact.state = TOUCH_CONTACT_HELD;
        contact.heldTime += dt;
      }
      // Used up here, so a contact must be reported again before each update to stay held.
      contact.touched = false;
    } else if (contact.state == TOUCH_CONTACT_ENDED) {
      // The last contact takes its place and is handled next.
      contact = contacts[--contactCount];
      continue;
    } else {
      // An ended contact stays in the array until the next update, so readers get a frame in which
      // to see the end.
      contact.state = TOUCH_CONTACT_ENDED;
    }
    ++i;
  }
  // Comes last because routing chooses each contact's point by the state set above.
  RouteToElements();
}

void Touchpad_c::RouteToElements() {
  InputSystem_c* input = InputSystem_c::GetInstance();
  if (!input) return;
  for (int e = 0; e < input->GetTouchElementCount(); ++e) {
    TouchElement_c* element = input->GetTouchElement(e);
    if (!element) continue;
    for (int i = 0; i < contactCount; ++i) {
      const TouchContact_s& c = contacts[i];
      if (!IsLive(c)) continue;
      // A new contact counts where it landed, so one that has already moved off a small element
      // still touches it.
      if (c.state == TOUCH_CONTACT_BEGAN)
        element->TouchAt({c.startX, c.startY});
      else
        element->TouchAt({c.x, c.y});
    }
  }
}

void VirtualTouchpad_c::Update(float dt) {
  ClearContacts();
  InputSystem_c* input = InputSystem_c::GetInstance();
  const Mouse_c* mouse = input ? input->mouse : nullptr;
  if (mouse) {
    // Each press gets a new id, which stays the same while the button is down.
    if (mouse->pressed[MOUSE_LEFT]) currentContactId = nextContactId++;
    if (mouse->current[MOUSE_LEFT])
      Touch(currentContactId, static_cast<float>(mouse->x), static_cast<float>(mouse->y));
  }
  Touchpad_c::Update(dt);
}

}  // namespace qvl
