// The styles file's attribute reads. A missing required attribute is logged
// with the file's name and read as 0 (a string as null), and reading goes on:
// the engine's reader would stop at its first error, and one bad value must
// not cost the styles after it.
#pragma once

namespace qvl {
class XmlHelper_c;
}  // namespace qvl

float requiredFloat(qvl::XmlHelper_c& xml, const char* name);
const char* requiredString(qvl::XmlHelper_c& xml, const char* name);
// "R", "G" and "B" of the current element into rgb.
void readColour(qvl::XmlHelper_c& xml, float* rgb);
