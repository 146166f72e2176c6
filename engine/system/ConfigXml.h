// Loading "Config.xml" into the configuration tree.
//
// The file's top-level elements are read in order. A "namespace" element (or
// one tagged with this platform's prefix, "winnamespace") with a "Name"
// attribute opens a namespace for its children; namespace tags of other
// platforms are skipped with everything inside them. The elements "string",
// "bool", "int", "uint" and "float" define variables: the first attribute is
// the variable's name and value; "edit", "display", "desc", "format",
// "scale", "min", "max" and "step" refine it. A malformed element stops the
// load there; the variables made before it stay.
#pragma once

namespace qvl {

class ConfigSystem_c;
class XmlHelper_c;
class String_c;

// Reads the file through the mount manager into the configuration system's
// tree. False when nothing could be read, or the file is refused (larger than
// 4 MiB, not parsing, or not fitting in memory; said on stderr).
bool loadConfigXml(const char* fileName);
// The same for a text already in memory.
bool loadConfigXmlText(ConfigSystem_c& config, const char* text);
// Walks the children of the helper's current element with the namespace path.
void loadConfigElements(XmlHelper_c& xml, ConfigSystem_c& config, const String_c& path);

}  // namespace qvl
