/*
 * Keeps a list of key/value pairs with a cursor and exposes it to scripts. The member functions
 * work on m_elements and m_cursor; the console methods at the end convert their text arguments and
 * forward to them. Keys are interned on the way in, so they can be compared as pointers, while
 * values are compared as text. Searches start at the cursor without moving it, and counts cover
 * the whole list. Sorting passes its settings to the comparison through file-wide variables, so
 * two sorts must not run at the same time.
 */
#include "script/Array.h"

#include <strings.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/script/Console.h"
#include "platform/script/Sim.h"
#include "script/ConsoleRegistration.h"

CONSOLE_FILE(Con::registerArray);

IMPLEMENT_CONSOLE_CLASS(Array, SimObject);

namespace {

// The comparison of the running sort; one setting shared by every array, set
// by each sort call before it runs.
Array::SortKind_e g_sortKind = Array::SortKind_e::ValueAlpha;
bool g_sortDescending = false;

// Takes the sign instead of casting the difference to int, which would cut 0.4 down to 0 and make
// unequal numbers tie.
int signOf(float difference) {
  return difference < 0.0f ? -1 : (difference > 0.0f ? 1 : 0);
}

// qsort hands over the addresses of the slots it sorts. Here each slot holds an Element_s pointer,
// hence the double dereference.
int compareElements(const void* a, const void* b) {
  const Array::Element_s& first = **static_cast<Array::Element_s* const*>(a);
  const Array::Element_s& second = **static_cast<Array::Element_s* const*>(b);
  int result = 0;
  switch (g_sortKind) {
    case Array::SortKind_e::ValueAlpha:
      result = ::strcasecmp(first.value.c_str(), second.value.c_str());
      break;
    case Array::SortKind_e::KeyAlpha:
      result = ::strcasecmp(first.key, second.key);
      break;
    // atof reads a leading number and gives 0 for text without one, so "abc" ranks with "0".
    // Numerically "10" follows "9", while the alphabetic kinds put "10" first.
    case Array::SortKind_e::ValueNumeric: {
      const float left = static_cast<float>(std::atof(first.value.c_str()));
      result = signOf(static_cast<float>(left - std::atof(second.value.c_str())));
      break;
    }
    case Array::SortKind_e::KeyNumeric:
      result = signOf(static_cast<float>(std::atof(first.key) - std::atof(second.key)));
      break;
  }
  // Negating reverses the order and leaves ties at 0.
  return g_sortDescending ? -result : result;
}

// A null key becomes the empty key, so callers may pass null for a key but not for a value, which
// goes straight into a std::string.
StringTableEntry internKey(const char* key) {
  return StringTable::insert(key ? key : "");
}

}  // namespace

void Array::onRemove() {
  m_elements.RemoveAll();
  SimObject::onRemove();
}

// Searches from the cursor to the end without wrapping: with the cursor at 2, a match only at
// index 0 gives -1. A cursor of -1, left by emptying the list with pops or by moveLast on an empty
// one, counts as 0.
int32_t Array::indexOfValue(const char* value) const {
  for (int32_t i = m_cursor < 0 ? 0 : m_cursor; i < m_elements.Count(); ++i)
    if (m_elements[i].value == value) return i;
  return -1;
}

int32_t Array::indexOfKey(const char* key) const {
  // Interned once before the loop; after that each test is a single pointer comparison.
  const StringTableEntry interned = internKey(key);
  for (int32_t i = m_cursor < 0 ? 0 : m_cursor; i < m_elements.Count(); ++i)
    if (m_elements[i].key == interned) return i;
  return -1;
}

int32_t Array::countValue(const char* value) const {
  int32_t n = 0;
  for (const Element_s& element : m_elements) n += element.value == value ? 1 : 0;
  return n;
}

int32_t Array::countKey(const char* key) const {
  const StringTableEntry interned = internKey(key);
  int32_t n = 0;
  for (const Element_s& element : m_elements) n += element.key == interned ? 1 : 0;
  return n;
}

void Array::setKey(int32_t index, const char* key) {
  // An index out of range is ignored without any report to the caller; setValue and erase do the
  // same.
  if (isIndex(index)) m_elements[index].key = internKey(key);
}

void Array::setValue(int32_t index, const char* value) {
  if (isIndex(index)) m_elements[index].value = value;
}

void Array::pushBack(const char* key, const char* value) {
  m_elements.PushBack(Element_s{internKey(key), value});
}

// Existing elements move up by one but the cursor keeps its number, so a cursor at 1 now names
// what was element 0.
void Array::pushFront(const char* key, const char* value) {
  const Element_s element{internKey(key), value};
  m_elements.InsertRange(m_elements.begin(), &element, &element + 1);
}

void Array::insert(const char* key, const char* value, int32_t index) {
  const Element_s element{internKey(key), value};
  // An empty list must be handled first: last would be -1, and an index of 0 would be limited to a
  // position before the beginning.
  if (m_elements.IsEmpty()) {
    m_elements.PushBack(element);
    return;
  }
  const int32_t last = m_elements.Count() - 1;
  // Limiting to the last element means insert never appends to a filled list: x at index 9 in a,
  // b, c gives a, b, x, c.
  const int32_t at = index < 0 ? 0 : (index > last ? last : index);
  m_elements.InsertRange(m_elements.begin() + at, &element, &element + 1);
}

// Pulls the cursor back onto the last element when a pop leaves it past the end. With nothing left
// it becomes -1, which the searches and moves accept.
void Array::clampCursorAfterRemoval() {
  if (m_cursor >= m_elements.Count()) m_cursor = m_elements.Count() - 1;
}

void Array::popBack() {
  if (m_elements.IsEmpty()) return;
  m_elements.SetCount(m_elements.Count() - 1);
  clampCursorAfterRemoval();
}

void Array::popFront() {
  if (m_elements.IsEmpty()) return;
  // The cursor keeps its number unless that is now past the end, so it usually names the element
  // after the one it named before.
  m_elements.Erase(m_elements.begin());
  clampCursorAfterRemoval();
}

void Array::erase(int32_t index) {
  if (isIndex(index)) m_elements.Erase(m_elements.begin() + index);
}

void Array::empty() {
  m_elements.RemoveAll();
  // Emptying this way puts the cursor at 0, whereas popping the last element leaves it at -1.
  m_cursor = 0;
}

// Keeps the first of each group and the order of the rest. After an erase j stays put, because the
// next element has slid into its place: a, b, a, a loses index 2 twice and ends as a, b. Each
// element is compared with all later ones, so the cost grows with the square of the count.
template <typename Same>
void Array::removeLaterDuplicates(Same same) {
  for (int32_t i = 0; i < m_elements.Count(); ++i) {
    for (int32_t j = i + 1; j < m_elements.Count();) {
      if (same(m_elements[i], m_elements[j]))
        m_elements.Erase(m_elements.begin() + j);
      else
        ++j;
    }
  }
}

void Array::uniqueValue() {
  // Values compare exactly here, so "Red" and "red" both stay.
  removeLaterDuplicates([](const Element_s& a, const Element_s& b) { return a.value == b.value; });
}

void Array::uniqueKey() {
  removeLaterDuplicates([](const Element_s& a, const Element_s& b) { return a.key == b.key; });
}

void Array::duplicate(const Array& target) {
  // Copying from itself would change nothing, so it is skipped.
  if (&target == this) return;
  m_elements = target.m_elements;
  m_cursor = target.m_cursor;
}

void Array::crop(const Array& target) {
  // A copy of the target's keys: the target may be this array.
  std::vector<StringTableEntry> keys;
  for (const Element_s& element : target.m_elements) keys.push_back(element.key);
  // Cropping an array by itself therefore removes every element. As in removeLaterDuplicates, the
  // index advances only when nothing was erased.
  for (StringTableEntry key : keys) {
    for (int32_t i = 0; i < m_elements.Count();) {
      if (m_elements[i].key == key)
        m_elements.Erase(m_elements.begin() + i);
      else
        ++i;
    }
  }
}

void Array::append(const Array& target) {
  // The count is taken before the loop, so appending an array to itself ends: a, b becomes a, b,
  // a, b.
  const int32_t n = target.m_elements.Count();
  m_elements.Reserve(m_elements.Count() + n);
  // The explicit copy keeps PushBack from being given a reference into the very vector it is
  // adding to when the target is this array.
  for (int32_t i = 0; i < n; ++i) m_elements.PushBack(Element_s(target.m_elements[i]));
}

// Sorts pointers and then builds a new list from them, because qsort moves raw bytes and Element_s
// holds a std::string that must not be moved that way. qsort promises no order among ties, so
// equal elements may change places. The cursor keeps its index, not its element.
void Array::sort(SortKind_e kind, bool descending) {
  g_sortKind = kind;
  g_sortDescending = descending;
  const int32_t n = m_elements.Count();
  if (n < 2) return;
  std::vector<Element_s*> order;
  order.reserve(static_cast<size_t>(n));
  for (Element_s& element : m_elements) order.push_back(&element);
  std::qsort(order.data(), order.size(), sizeof(Element_s*), &compareElements);
  qvl::Vector_c<Element_s> sorted;
  sorted.Reserve(n);
  for (Element_s* element : order) sorted.PushBack(*element);
  // Replaced only once sorted is complete, since the pointers in order refer to the old elements.
  m_elements = sorted;
}

int32_t Array::moveFirst() {
  m_cursor = 0;
  return m_cursor;
}

int32_t Array::moveLast() {
  // Gives -1 on an empty list, while moveFirst gives 0 even then.
  m_cursor = m_elements.Count() - 1;
  return m_cursor;
}

int32_t Array::moveNext() {
  // At the last element the cursor stays where it is and only the result is -1: with three
  // elements, a cursor at 1 moves to 2, and the next call returns -1 with the cursor still at 2.
  if (m_cursor >= m_elements.Count() - 1) return -1;
  return ++m_cursor;
}

int32_t Array::movePrev() {
  if (m_cursor <= 0) return -1;
  return --m_cursor;
}

// --- Console methods -------------------------------------------------------

namespace {

// The pointer starts as null, so a lookup that sets nothing yields null, which duplicate, crop and
// append turn into a result of false.
Array* findArray(const char* text) {
  Array* array = nullptr;
  Sim::findObject(text ? text : "", array);
  return array;
}

bool descendingArg(int argc, const char** argv) {
  // The order is optional in the sort calls that use this; without it argc is 2, argv[2] is not
  // read and the sort ascends.
  return argc > 2 && Con::toBool(argv[2]);
}

}  // namespace

// The two numbers are the least and greatest argc. They include two leading entries, so a script's
// first own argument is argv[2]; the methods below follow the same pattern.
CONSOLE_METHOD(Array, getIndexFromValue, int32_t, 3, 3,
               "(string value)Search array from current position for the first matching value") {
  return object->indexOfValue(argv[2]);
}

CONSOLE_METHOD(Array, getIndexFromKey, int32_t, 3, 3,
               "(string key)Search array from current position for the first matching key") {
  return object->indexOfKey(argv[2]);
}

CONSOLE_METHOD(Array, getValue, const char*, 3, 3,
               "(int index)Get the value of the array element at the submitted index") {
  const int32_t index = Con::toInt(argv[2]);
  // An index out of range gives the same "" as an element whose value is empty; a script that must
  // tell them apart can compare the index with count.
  if (!object->isIndex(index)) return "";
  return Con::copyToReturnBuffer(object->at(index).value);
}

// A key of any length is returned whole.
CONSOLE_METHOD(Array, getKey, const char*, 3, 3,
               "(int index)Get the key of the array element at the submitted index") {
  const int32_t index = Con::toInt(argv[2]);
  if (!object->isIndex(index)) return "";
  return Con::copyToReturnBuffer(object->at(index).key);
}

CONSOLE_METHOD(Array, setKey, void, 4, 4, "(string key, int index)Set the key at the given index") {
  // Scripts pass the key first and the index second, the reverse of the member function's order;
  // setValue swaps its arguments in the same way.
  object->setKey(Con::toInt(argv[3]), argv[2]);
}

CONSOLE_METHOD(Array, setValue, void, 4, 4,
               "(string value, int index)Set the value at the given index") {
  object->setValue(Con::toInt(argv[3]), argv[2]);
}

CONSOLE_METHOD(Array, count, int32_t, 2, 2, "Get the number of elements in the array") {
  return object->count();
}

CONSOLE_METHOD(Array, countValue, int32_t, 3, 3,
               "(string value)Get the number of times a particular value is found in the array") {
  return object->countValue(argv[2]);
}

CONSOLE_METHOD(Array, countKey, int32_t, 3, 3,
               "(string key)Get the number of times a particular key is found in the array") {
  return object->countKey(argv[2]);
}

CONSOLE_METHOD(Array, add, void, 4, 4,
               "(string key, string value)Adds a new element to the end of an array") {
  object->pushBack(argv[2], argv[3]);
}

CONSOLE_METHOD(Array, push_back, void, 4, 4,
               "(string key, string value)Adds a new element to the end of an array") {
  // Does exactly what add does, under a second name.
  object->pushBack(argv[2], argv[3]);
}

CONSOLE_METHOD(Array, push_front, void, 4, 4,
               "(string key, string value)Adds a new element to the front of an array") {
  object->pushFront(argv[2], argv[3]);
}

CONSOLE_METHOD(Array, insert, void, 5, 5,
               "(string key, string value, int index)Adds a new element to a specified position "
               "in the array") {
  object->insert(argv[2], argv[3], Con::toInt(argv[4]));
}

CONSOLE_METHOD(Array, pop_back, void, 2, 2, "Removes the last element from the array") {
  object->popBack();
}

CONSOLE_METHOD(Array, pop_front, void, 2, 2, "Removes the first element from the array") {
  object->popFront();
}

CONSOLE_METHOD(Array, erase, void, 3, 3,
               "(int index)Removes an element at a specific position from the array") {
  object->erase(Con::toInt(argv[2]));
}

CONSOLE_METHOD(Array, empty, void, 2, 2, "Emptys all elements from an array") {
  object->empty();
}

CONSOLE_METHOD(Array, uniqueValue, void, 2, 2,
               "Removes any elements that have duplicated values (leaving the first instance)") {
  object->uniqueValue();
}

CONSOLE_METHOD(Array, uniqueKey, void, 2, 2,
               "Removes any elements that have duplicated keys (leaving the first instance)") {
  object->uniqueKey();
}

CONSOLE_METHOD(Array, duplicate, bool, 3, 3,
               "(Array target)Alters array into an exact duplicate of the target array") {
  Array* target = findArray(argv[2]);
  // Without a target the array is left as it was and the script gets false.
  if (!target) return false;
  object->duplicate(*target);
  return true;
}

CONSOLE_METHOD(Array, crop, bool, 3, 3,
               "(Array target)Removes elements with matching keys from array") {
  Array* target = findArray(argv[2]);
  if (!target) return false;
  object->crop(*target);
  return true;
}

CONSOLE_METHOD(Array, append, bool, 3, 3,
               "(Array target)Appends the target array to the array object") {
  Array* target = findArray(argv[2]);
  if (!target) return false;
  object->append(*target);
  return true;
}

CONSOLE_METHOD(Array, sort, void, 2, 3,
               "(bool desc)Alpha sorts the array by value (default ascending sort)") {
  object->sort(Array::SortKind_e::ValueAlpha, descendingArg(argc, argv));
}

CONSOLE_METHOD(Array, sorta, void, 2, 2, "Alpha sorts the array by value in ascending order") {
  object->sort(Array::SortKind_e::ValueAlpha, false);
}

CONSOLE_METHOD(Array, sortd, void, 2, 2, "Alpha sorts the array by value in descending order") {
  object->sort(Array::SortKind_e::ValueAlpha, true);
}

CONSOLE_METHOD(Array, sortk, void, 2, 3,
               "(bool desc)Alpha sorts the array by key (default ascending sort)") {
  object->sort(Array::SortKind_e::KeyAlpha, descendingArg(argc, argv));
}

CONSOLE_METHOD(Array, sortka, void, 2, 2, "Alpha sorts the array by key in ascending order") {
  object->sort(Array::SortKind_e::KeyAlpha, false);
}

CONSOLE_METHOD(Array, sortkd, void, 2, 2, "Alpha sorts the array by key in descending order") {
  object->sort(Array::SortKind_e::KeyAlpha, true);
}

CONSOLE_METHOD(Array, sortn, void, 2, 3,
               "(bool desc)Numerically sorts the array by value (default ascending sort)") {
  object->sort(Array::SortKind_e::ValueNumeric, descendingArg(argc, argv));
}

CONSOLE_METHOD(Array, sortna, void, 2, 2,
               "Numerically sorts the array by value in ascending order") {
  object->sort(Array::SortKind_e::ValueNumeric, false);
}

CONSOLE_METHOD(Array, sortnd, void, 2, 2,
               "Numerically sorts the array by value in descending order") {
  object->sort(Array::SortKind_e::ValueNumeric, true);
}

CONSOLE_METHOD(Array, sortnk, void, 2, 3,
               "(bool desc)Numerically sorts the array by key (default ascending sort)") {
  object->sort(Array::SortKind_e::KeyNumeric, descendingArg(argc, argv));
}

CONSOLE_METHOD(Array, sortnka, void, 2, 2, "Numerical sorts the array by key in ascending order") {
  object->sort(Array::SortKind_e::KeyNumeric, false);
}

CONSOLE_METHOD(Array, sortnkd, void, 2, 2, "Numerical sorts the array by key in descending order") {
  object->sort(Array::SortKind_e::KeyNumeric, true);
}

CONSOLE_METHOD(Array, moveFirst, int32_t, 2, 2, "Moves array pointer to start of array") {
  return object->moveFirst();
}

CONSOLE_METHOD(Array, moveLast, int32_t, 2, 2, "Moves array pointer to end of array") {
  return object->moveLast();
}

CONSOLE_METHOD(Array, moveNext, int32_t, 2, 2,
               "Moves array pointer to next position (returns -1 if cannot move)") {
  return object->moveNext();
}

CONSOLE_METHOD(Array, movePrev, int32_t, 2, 2,
               "Moves array pointer to prev position (returns -1 if cannot move)") {
  return object->movePrev();
}

CONSOLE_METHOD(Array, getCurrent, int32_t, 2, 2, "Gets the current pointer index") {
  // May be -1 after pops have emptied the list, so a script should check it before using it as an
  // index.
  return object->getCursor();
}

// Console output is not part of this program: the walk prints nothing.
CONSOLE_METHOD(Array, echo, void, 2, 2, "Echos the array in the console") {}
