// qvl::D3DResourceType_s: the resource-type index of a device class, set
// when the graphics system registers its types (-1 before).
#pragma once

namespace qvl {

template <typename T>
struct D3DResourceType_s {
  static inline int s_typeIndex = -1;
  static int StaticTypeIndex() { return s_typeIndex; }
};

}  // namespace qvl
