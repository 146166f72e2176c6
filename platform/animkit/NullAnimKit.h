// The null animation kit: it starts and holds no skeletons or clips yet.
#pragma once

#include "platform/animkit/Kit.h"

namespace animkit {

class NullAnimKit : public Kit {
 public:
  bool Init() override { return true; }
};

}  // namespace animkit
