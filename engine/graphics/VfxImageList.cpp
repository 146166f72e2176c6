/*
 * Turns the list text into decoded images: LoadVfxImageList walks the elements, and readImage
 * opens and decodes each file. A failed entry is logged and passed over, so the result is true
 * even when no image was added. New images are appended to those already in the vector.
 */
#include "engine/graphics/VfxImageList.h"

#include <tinyxml.h>

#include "engine/core/io/BinaryReader.h"
#include "engine/core/io/Stream.h"
#include "engine/core/string/NameHash.h"
#include "engine/files/MountManager.h"
#include "engine/files/XmlHelper.h"
#include "platform/os/DebugLog.h"

namespace qvl {

namespace {

// The image at path, or null with the reason when it cannot be had.
std::unique_ptr<RgbaImage_c> readImage(const char* path, const char*& reason) {
  MountManager_c* mounts = MountManager_c::GetInstance();
  Stream_c* stream = mounts ? mounts->OpenRead(path, SHARE_READ, 0) : nullptr;
  if (!stream) {
    reason = "cannot be opened";
    return nullptr;
  }
  auto image = std::make_unique<RgbaImage_c>();
  BinaryReader_c reader(stream, kLittleEndian);
  const bool read = image->Read(reader);
  // The reader needs the stream up to here; deleting it before the result is tested releases it on
  // both paths.
  delete stream;
  if (!read) {
    reason = "is not a 24- or 32-bit TGA file of its size";
    return nullptr;
  }
  return image;
}

}  // namespace

bool LoadVfxImageList(const char* fileName, const char* text, std::vector<VfxImageEntry_s>& images) {
  TiXmlDocument document;
  // A null text is refused like broken XML, before images is touched.
  if (!text || !parseXmlDocument(document, text)) {
    os::debugLogLine("image list %s: not well-formed XML", fileName);
    return false;
  }
  for (const TiXmlElement* element = document.FirstChildElement("Image"); element;
       element = element->NextSiblingElement("Image")) {
    const char* name = element->Attribute("Name");
    const char* path = element->Attribute("Path");
    if (!name || !path) {
      // When both attributes are missing, the message names only "Name".
      os::debugLogLine("image list %s: line %d: an image without %s is skipped", fileName,
                       element->Row(), name ? "\"Path\"" : "\"Name\"");
      continue;
    }
    const char* reason = "";
    std::unique_ptr<RgbaImage_c> image = readImage(path, reason);
    if (!image) {
      os::debugLogLine("image list %s: image %s skipped: %s %s", fileName, name, path, reason);
      continue;
    }
    // Two entries with the same name are both kept, under the same hash.
    images.push_back({hashFnv1String(name, kFnv1OffsetBasis), std::move(image)});
  }
  return true;
}

}  // namespace qvl
