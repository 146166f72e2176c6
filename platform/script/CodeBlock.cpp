/*
 * Stores, reloads and checks compiled scripts. Write puts a format word and a SHA-256 digest
 * before the body; Read checks both, rebuilds the tables through ReadBody and has Verify prove the
 * bytecode before a block is returned. Verify also computes each function's maxStack, which is not
 * stored. WriteBody and ReadBody must keep the same field order, since the format carries no tags.
 * Prepare sizes the interpreter's caches and has to run after the tables are final.
 */
#include "platform/script/CodeBlock.h"

#include <nettle/sha2.h>

#include <algorithm>
#include <cstring>

namespace {

using script::Operand;
using script::OpInfo_s;

// Generated from the same list as enum Op, so an opcode's value is its row here. Those values are
// also the words stored in serialised code: moving or inserting an entry changes what existing
// caches mean.
const OpInfo_s kOpInfo[] = {
#define SCRIPT_OP_INFO(name, a, b, c, pops, pushes) \
  {#name, {Operand::a, Operand::b, Operand::c}, pops, pushes},
    SCRIPT_OPCODES(SCRIPT_OP_INFO)
#undef SCRIPT_OP_INFO
};

// Bounds that keep frames small whatever a cache file says.
constexpr uint32_t kMaxSlots = 65536;
// The deepest working stack, in values, that Verify accepts for one function.
constexpr uint32_t kMaxStack = 4096;
// Limits call arguments, parameters and the values joined by Subscript.
constexpr uint32_t kMaxArgs = 255;

// Appends numbers to a byte vector in a chosen byte order, whatever the host's own order is.
class Writer {
 public:
  Writer(std::vector<uint8_t>& out, bool bigEndian) : m_out(out), m_big(bigEndian) {}
  void U32(uint32_t v) { Word(v); }
  void U64(uint64_t v) { Word(v); }
  // The byte length comes first and no terminator follows, so a text may contain zero bytes.
  void Text(const std::string& s) {
    U32(static_cast<uint32_t>(s.size()));
    m_out.insert(m_out.end(), s.begin(), s.end());
  }

 private:
  template <typename T>
  void Word(T v) {
    constexpr int kBytes = sizeof(T);
    for (int i = 0; i < kBytes; ++i) {
      // 0x01020304 is written as 04 03 02 01 in little-endian order and as 01 02 03 04 in
      // big-endian order.
      int shift = m_big ? (kBytes - 1 - i) * 8 : i * 8;
      m_out.push_back(static_cast<uint8_t>(v >> shift));
    }
  }

  std::vector<uint8_t>& m_out;
  bool m_big;
};

// Reads what Writer wrote, with bounds checks. m_pos never passes m_size, so the subtraction
// m_size - m_pos cannot wrap.
class Reader {
 public:
  Reader(const uint8_t* data, size_t size, bool swap) : m_data(data), m_size(size), m_swap(swap) {}
  bool U32(uint32_t& v) { return Word(v); }
  bool U64(uint64_t& v) { return Word(v); }
  // A count of items of itemSize bytes each that must fit in what remains.
  bool Count(uint32_t& n, size_t itemSize) {
    // Checking before the caller resizes a table keeps a false count from asking for huge memory.
    // With 40 bytes left and items of 16, a count of 2 passes and 3 fails. The product is taken in
    // 64 bits so that it cannot wrap to a small number.
    return U32(n) && static_cast<uint64_t>(n) * itemSize <= m_size - m_pos;
  }
  bool Text(std::string& s) {
    uint32_t n;
    if (!Count(n, 1)) return false;
    s.assign(reinterpret_cast<const char*>(m_data + m_pos), n);
    m_pos += n;
    return true;
  }

 private:
  template <typename T>
  bool Word(T& v) {
    // On a short input neither v nor the position changes.
    if (m_size - m_pos < sizeof(T)) return false;
    uint8_t b[sizeof(T)];
    // Copying through a byte array allows any alignment of the input and gives the reversal below
    // something to work on.
    std::memcpy(b, m_data + m_pos, sizeof(T));
    m_pos += sizeof(T);
    if (m_swap) std::reverse(b, b + sizeof(T));
    std::memcpy(&v, b, sizeof(T));
    return true;
  }

  const uint8_t* m_data;
  size_t m_size;
  size_t m_pos = 0;
  bool m_swap;
};

}  // namespace

namespace script {

const OpInfo_s& GetOpInfo(Op op) {
  // There is no range check: op must be below Op::Count, which Verify establishes for loaded code
  // before it looks anything up.
  return kOpInfo[static_cast<uint32_t>(op)];
}

uint32_t OpLength(Op op) {
  const OpInfo_s& info = GetOpInfo(op);
  uint32_t n = 1;
  // Each operand in use adds one word: Add takes 1 word, JumpIfLocalNotLessNum with its slot,
  // number and target takes 4.
  for (Operand o : info.operands) n += o != Operand::None;
  return n;
}

}  // namespace script

using namespace script;

// Runs once per block; later calls return at once, so tables changed afterwards would not be
// reflected in the caches.
void CodeBlock::Prepare() {
  if (m_prepared) return;
  // This and the other tables sized by m_strings are indexed directly by string index; null marks
  // a string not interned yet.
  m_interned.assign(m_strings.size(), nullptr);
  m_constants.clear();
  m_constants.reserve(m_strings.size());
  for (const std::string& s : m_strings) m_constants.emplace_back(std::string_view(s));
  m_callCache.assign(m_calls.size(), CallCache_s{});
  m_fieldCache.assign(m_strings.size(), FieldCache_s{});
  m_globalCache.assign(m_strings.size(), GlobalCache_s{});
  m_classCache.assign(m_strings.size(), ClassCache_s{});
  m_slotIndex.assign(m_functions.size(), {});
  m_prepared = true;
}

uint32_t CodeBlock::LineAt(uint32_t pc) const {
  // Finds the first entry past pc, then steps back one. With entries at pc 0, 4 and 9, pc 6 finds
  // 9 and takes the line of 4. This needs the ascending order that Verify checks.
  auto it = std::upper_bound(m_lines.begin(), m_lines.end(), pc,
                             [](uint32_t p, const LineEntry_s& e) { return p < e.pc; });
  if (it == m_lines.begin()) return 0;
  return (it - 1)->line;
}

void CodeBlock::Checksum(const uint8_t* body, size_t size, uint8_t out[kChecksumSize]) {
  sha256_ctx context;
  sha256_init(&context);
  // Nettle takes the length before the data.
  sha256_update(&context, size, body);
  sha256_digest(&context, kChecksumSize, out);
}

void CodeBlock::Write(std::vector<uint8_t>& out, bool bigEndian) const {
  // out may already hold a header, so positions are counted from here. They are kept as offsets
  // because appending the body can reallocate the vector and invalidate pointers.
  const size_t start = out.size();
  Writer envelope(out, bigEndian);
  envelope.U32(kFormat);
  // Leaves room for the digest, which can only be computed once the body has been written.
  out.resize(out.size() + kChecksumSize);
  const size_t bodyStart = out.size();
  WriteBody(out, bigEndian);
  uint8_t digest[kChecksumSize];
  Checksum(out.data() + bodyStart, out.size() - bodyStart, digest);
  // The 4 skips the format word. The digest covers the body as serialised, so the two byte orders
  // give different digests.
  std::memcpy(out.data() + start + 4, digest, kChecksumSize);
}

void CodeBlock::WriteBody(std::vector<uint8_t>& out, bool bigEndian) const {
  Writer w(out, bigEndian);
  w.U32(static_cast<uint32_t>(m_code.size()));
  for (uint32_t word : m_code) w.U32(word);
  w.U32(static_cast<uint32_t>(m_numbers.size()));
  for (double d : m_numbers) {
    uint64_t bits;
    // The bit pattern is copied, not converted, so every double comes back exactly.
    std::memcpy(&bits, &d, 8);
    w.U64(bits);
  }
  w.U32(static_cast<uint32_t>(m_strings.size()));
  for (const std::string& s : m_strings) w.Text(s);
  w.U32(static_cast<uint32_t>(m_calls.size()));
  for (const CallSite_s& c : m_calls) {
    w.U32(static_cast<uint32_t>(c.kind));
    w.U32(c.name);
    w.U32(c.nameSpace);
    w.U32(c.argc);
  }
  w.U32(static_cast<uint32_t>(m_functions.size()));
  for (const FunctionInfo_s& f : m_functions) {
    w.U32(f.name);
    w.U32(f.nameSpace);
    w.U32(f.codeStart);
    w.U32(f.codeEnd);
    w.U32(f.paramCount);
    w.U32(f.slotCount);
    w.U32(f.usesDynamicLocals);
    w.U32(static_cast<uint32_t>(f.slotNames.size()));
    for (uint32_t n : f.slotNames) w.U32(n);
  }
  w.U32(static_cast<uint32_t>(m_lines.size()));
  for (const LineEntry_s& l : m_lines) {
    w.U32(l.pc);
    w.U32(l.line);
  }
}

std::unique_ptr<CodeBlock> CodeBlock::Read(const uint8_t* data, size_t size, bool swap,
                                           std::string_view fileName, ReadStatus_e* status) {
  // Set first so that the early returns and a refusal by ReadBody all report Malformed; only a
  // digest mismatch and success replace it.
  if (status) *status = ReadStatus_e::Malformed;
  Reader envelope(data, size, swap);
  uint32_t format = 0;
  // A wrong byte order shows up here as a wrong format word. The size test must come before the
  // subtraction of kEnvelopeSize below.
  if (!envelope.U32(format) || format != kFormat || size < kEnvelopeSize) return nullptr;
  uint8_t digest[kChecksumSize];
  Checksum(data + kEnvelopeSize, size - kEnvelopeSize, digest);
  // The digest is a string of bytes, not a number, so it is compared unswapped.
  if (std::memcmp(digest, data + 4, kChecksumSize) != 0) {
    if (status) *status = ReadStatus_e::Damaged;
    return nullptr;
  }
  std::unique_ptr<CodeBlock> block =
      ReadBody(data + kEnvelopeSize, size - kEnvelopeSize, swap, fileName);
  if (block && status) *status = ReadStatus_e::Ok;
  return block;
}

std::unique_ptr<CodeBlock> CodeBlock::ReadBody(const uint8_t* data, size_t size, bool swap,
                                               std::string_view fileName) {
  auto block = std::make_unique<CodeBlock>();
  block->m_fileName = fileName;
  Reader r(data, size, swap);
  uint32_t n;
  // Count has made sure that all n words are there, so the reads in the loop need no check of
  // their own.
  if (!r.Count(n, 4)) return nullptr;
  block->m_code.resize(n);
  for (uint32_t& word : block->m_code) r.U32(word);
  if (!r.Count(n, 8)) return nullptr;
  block->m_numbers.resize(n);
  for (double& d : block->m_numbers) {
    uint64_t bits = 0;
    r.U64(bits);
    std::memcpy(&d, &bits, 8);
  }
  // 4 is the least a string takes, its length word; Text checks the characters.
  if (!r.Count(n, 4)) return nullptr;
  block->m_strings.resize(n);
  for (std::string& s : block->m_strings) {
    if (!r.Text(s)) return nullptr;
  }
  // A call site is four words, 16 bytes.
  if (!r.Count(n, 16)) return nullptr;
  block->m_calls.resize(n);
  for (CallSite_s& c : block->m_calls) {
    uint32_t kind = 0;
    r.U32(kind);
    // Checked before the cast so that no CallKind outside the enumerators is formed.
    if (kind > static_cast<uint32_t>(CallKind::Method)) return nullptr;
    c.kind = static_cast<CallKind>(kind);
    r.U32(c.name);
    r.U32(c.nameSpace);
    r.U32(c.argc);
  }
  // The least a function takes: seven words and the count of its slot names.
  if (!r.Count(n, 32)) return nullptr;
  block->m_functions.resize(n);
  for (FunctionInfo_s& f : block->m_functions) {
    r.U32(f.name);
    r.U32(f.nameSpace);
    r.U32(f.codeStart);
    r.U32(f.codeEnd);
    r.U32(f.paramCount);
    r.U32(f.slotCount);
    r.U32(f.usesDynamicLocals);
    uint32_t names;
    // Slot names of earlier functions can use up bytes counted above, so the seven reads before
    // this may run short. This Count then fails as well and the block is refused.
    if (!r.Count(names, 4)) return nullptr;
    f.slotNames.resize(names);
    for (uint32_t& name : f.slotNames) r.U32(name);
  }
  if (!r.Count(n, 8)) return nullptr;
  block->m_lines.resize(n);
  for (LineEntry_s& l : block->m_lines) {
    r.U32(l.pc);
    r.U32(l.line);
  }
  if (!block->Verify()) return nullptr;
  return block;
}

bool CodeBlock::Verify() {
  // Index 0 of the strings must be the empty one, and function 0, the top-level code, must exist.
  if (m_strings.empty() || !m_strings[0].empty() || m_functions.empty()) return false;
  const uint32_t strings = static_cast<uint32_t>(m_strings.size());
  for (const CallSite_s& c : m_calls) {
    if (c.name >= strings || c.nameSpace >= strings || c.argc > kMaxArgs) return false;
    // A method call's first argument is the object, so there must be at least one.
    if (c.kind == CallKind::Method && c.argc < 1) return false;
  }
  for (size_t i = 1; i < m_lines.size(); ++i) {
    if (m_lines[i].pc < m_lines[i - 1].pc) return false;
  }

  std::vector<int32_t> depthAt;
  std::vector<uint8_t> boundary;
  for (FunctionInfo_s& f : m_functions) {
    if (f.name >= strings || f.nameSpace >= strings) return false;
    if (f.codeStart >= f.codeEnd || f.codeEnd > m_code.size()) return false;
    // Parameters occupy the first slots, so there cannot be more of them than slots.
    if (f.slotCount > kMaxSlots || f.paramCount > f.slotCount || f.paramCount > kMaxArgs)
      return false;
    if (f.slotNames.size() != f.slotCount) return false;
    for (uint32_t name : f.slotNames) {
      if (name >= strings) return false;
    }
    const uint32_t start = f.codeStart, end = f.codeEnd;

    // Instruction boundaries of the region.
    boundary.assign(end - start, 0);
    // Walks the code from front to back, marking where instructions begin, so that a jump into the
    // middle of one can be refused later.
    for (uint32_t pc = start; pc < end;) {
      if (m_code[pc] >= static_cast<uint32_t>(Op::Count)) return false;
      uint32_t len = OpLength(static_cast<Op>(m_code[pc]));
      if (len > end - pc) return false;
      boundary[pc - start] = 1;
      pc += len;
    }

    // Stack depth at each instruction, which must agree on every path.
    depthAt.assign(end - start, -1);
    // Instructions still to be examined. Each is added only when first reached, when its depth
    // changes from -1, so loops in the script do not keep this running.
    std::vector<uint32_t> work{start};
    depthAt[0] = 0;
    uint32_t maxDepth = 0;
    auto reach = [&](uint32_t target, int32_t depth) {
      if (target < start || target >= end || !boundary[target - start]) return false;
      int32_t& d = depthAt[target - start];
      if (d == -1) {
        d = depth;
        work.push_back(target);
        return true;
      }
      // A second path to an instruction must bring the same depth; otherwise the stack use would
      // depend on the route taken.
      return d == depth;
    };
    while (!work.empty()) {
      uint32_t pc = work.back();
      work.pop_back();
      int32_t depth = depthAt[pc - start];
      Op op = static_cast<Op>(m_code[pc]);
      const OpInfo_s& info = GetOpInfo(op);
      int32_t pops = info.pops;
      uint32_t jumpTarget = UINT32_MAX;
      for (int i = 0; i < 3; ++i) {
        // An instruction with fewer operands may end the region; the index then falls back to pc
        // to stay inside, and the None case ignores the value.
        uint32_t v = m_code[pc + 1 + i < end ? pc + 1 + i : pc];
        switch (info.operands[i]) {
          case Operand::None:
            break;
          case Operand::Num:
            if (v >= m_numbers.size()) return false;
            break;
          case Operand::Str:
            if (v >= strings) return false;
            break;
          case Operand::Slot:
            if (v >= f.slotCount) return false;
            break;
          case Operand::Jump:
            jumpTarget = v;
            break;
          case Operand::Call:
            if (v >= m_calls.size()) return false;
            // The table lists 0 pops for a call; the real number comes from its call site.
            pops = static_cast<int32_t>(m_calls[v].argc);
            break;
          case Operand::Func:
            // Function 0 is the top-level code and cannot be declared.
            if (v == 0 || v >= m_functions.size()) return false;
            break;
          case Operand::Imm:
            if (op == Op::Subscript) {
              if (v > kMaxArgs) return false;
              pops = static_cast<int32_t>(v);
            } else if (v > 3) {
              return false;
            }
            break;
        }
      }
      if (depth < pops) return false;
      // StoreFieldDynKeep pops 3 and pushes 1, so a depth of 5 becomes 3. Dup2 pops 2 and pushes
      // 4, so 2 becomes 4.
      int32_t after = depth - pops + info.pushes;
      maxDepth = std::max(maxDepth, static_cast<uint32_t>(std::max(after, depth)));
      if (maxDepth > kMaxStack) return false;
      // A return has no successor, and values left below it are accepted.
      if (op == Op::Return || op == Op::ReturnEmpty) continue;
      // A conditional jump passes its depth to both the target and the next instruction: JumpIf at
      // depth 1 reaches each with 0.
      if (jumpTarget != UINT32_MAX && !reach(jumpTarget, after)) return false;
      if (op == Op::Jump) continue;
      if (!reach(pc + OpLength(op), after)) return false;  // falling off the end fails too
    }
    f.maxStack = maxDepth;
  }
  return true;
}
