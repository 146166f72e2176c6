// qvl::Touchpad_c: up to six contacts (fingers) in screen space, each with
// its life-cycle (new, began, held, ended) and its motion in the frame. Each
// update routes the live contacts to the input system's touch elements.
// qvl::VirtualTouchpad_c turns the mouse's left button into one contact, so
// that the same screens work with the mouse.
#pragma once

#include "engine/core/math/MathTypes.h"
#include "engine/core/math/Rectangle.h"
#include "engine/core/memory/Vector.h"

namespace qvl {

enum TouchContactState_e : int {
  TOUCH_CONTACT_NEW = 0,
  TOUCH_CONTACT_BEGAN = 1,
  TOUCH_CONTACT_ENDED = 2,
  TOUCH_CONTACT_HELD = 3,
};

struct TouchContact_s {
  int state = TOUCH_CONTACT_NEW;
  int id = 0;
  float x = 0, y = 0;
  float startX = 0, startY = 0;
  float dx = 0, dy = 0;  // motion in this frame
  float heldTime = 0;    // seconds
  // Began inside a blocked rectangle: reaches nothing for its whole life.
  bool blocked = false;
  float previousX = 0, previousY = 0;
  bool touched = false;  // reported in this frame
};

class Touchpad_c {
 public:
  static constexpr int kMaxContacts = 6;

  Touchpad_c() = default;
  virtual ~Touchpad_c() = default;

  // Ages the contacts (reported ones begin or are held, the others end and
  // then go) and routes the live ones to the touch elements.
  virtual void Update(float dt);
  virtual void ClearContacts() { contactCount = 0; }

  // Reports the contact at a point of the source space; a new id starts a
  // contact unless six exist already.
  void Touch(int id, float x, float y);
  // Maps the source rectangle onto a target space of the given size.
  void SetMapping(float sourceX, float sourceY, float sourceWidth, float sourceHeight, float width,
                  float height);
  void SetSize(float width, float height) { SetMapping(0, 0, width, height, width, height); }
  void AddBlockedRect(const Rectangle_c& rectangle) { blockedRects.PushBack(rectangle); }

  // Contacts that have not ended and are not blocked.
  int CountActiveContacts() const;
  // Whether such a contact lies in the box, bounds included.
  bool AnyContactInRect(const Point2_s& minimum, const Point2_s& maximum) const;
  TouchContact_s* FindContact(int id);

  int contactCount = 0;
  TouchContact_s contacts[kMaxContacts];
  Vector_c<Rectangle_c> blockedRects;
  float targetWidth = 1, targetHeight = 1;
  float scaleX = 1, scaleY = 1;
  float offsetX = 0, offsetY = 0;

 private:
  static bool IsLive(const TouchContact_s& contact) {
    return contact.state != TOUCH_CONTACT_ENDED && !contact.blocked;
  }
  void RouteToElements();
};

class VirtualTouchpad_c : public Touchpad_c {
 public:
  // One contact while the mouse's left button is down, with a new id for
  // each press; then the touchpad's update.
  void Update(float dt) override;

  int currentContactId = 0;
  int nextContactId = 0;
};

}  // namespace qvl
