// A compiled script: bytecode, constant tables, functions and call sites, with its
// byte-order-aware serialisation (the compiled-script cache stores it after its header).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/script/ConsoleVariables.h"
#include "platform/script/ScriptValue.h"
#include "platform/script/VariableMap.h"

class CodeBlock;
class ConsoleClass;
class Namespace;
class NamespaceEntry;
struct ConsoleField_s;

namespace script {

// Operand kinds of an instruction; every operand is one 32-bit word.
enum class Operand : uint8_t { None, Num, Str, Slot, Jump, Call, Func, Imm };

#define SCRIPT_OPCODES(X)                                                              \
  X(PushNum, Num, None, None, 0, 1)                                                    \
  X(PushStr, Str, None, None, 0, 1)                                                    \
  X(PushEmpty, None, None, None, 0, 1)                                                 \
  X(Pop, None, None, None, 1, 0)                                                       \
  X(Dup, None, None, None, 1, 2)                                                       \
  X(Dup2, None, None, None, 2, 4)                                                      \
  X(LoadLocal, Slot, None, None, 0, 1)                                                 \
  X(StoreLocal, Slot, None, None, 1, 0)                                                \
  X(StoreLocalKeep, Slot, None, None, 1, 1)                                            \
  X(AddLocalNum, Slot, Num, None, 0, 0) /* %x += constant, as a statement */           \
  X(AppendLocal, Slot, Imm, None, 1, 0) /* %x = %x @ value, in place */                \
  X(LoadGlobal, Str, None, None, 0, 1)                                                 \
  X(StoreGlobal, Str, None, None, 1, 0)                                                \
  X(StoreGlobalKeep, Str, None, None, 1, 1)                                            \
  X(Subscript, Str, Imm, None, 0, 1) /* pops n values, pushes base joined with them */ \
  X(LoadLocalDyn, None, None, None, 1, 1)                                              \
  X(StoreLocalDyn, None, None, None, 2, 0)                                             \
  X(StoreLocalDynKeep, None, None, None, 2, 1)                                         \
  X(LoadGlobalDyn, None, None, None, 1, 1)                                             \
  X(StoreGlobalDyn, None, None, None, 2, 0)                                            \
  X(StoreGlobalDynKeep, None, None, None, 2, 1)                                        \
  X(LoadLocalField, Slot, Str, None, 0, 1) /* %local.field */                          \
  X(StoreLocalField, Slot, Str, None, 1, 0)                                            \
  X(LoadField, Str, None, None, 1, 1)                                                  \
  X(StoreField, Str, None, None, 2, 0)                                                 \
  X(StoreFieldKeep, Str, None, None, 2, 1)                                             \
  X(LoadFieldDyn, Str, None, None, 2, 1)                                               \
  X(StoreFieldDyn, Str, None, None, 3, 0)                                              \
  X(StoreFieldDynKeep, Str, None, None, 3, 1)                                          \
  X(Add, None, None, None, 2, 1)                                                       \
  X(Sub, None, None, None, 2, 1)                                                       \
  X(Mul, None, None, None, 2, 1)                                                       \
  X(Div, None, None, None, 2, 1)                                                       \
  X(Mod, None, None, None, 2, 1)                                                       \
  X(BitAnd, None, None, None, 2, 1)                                                    \
  X(BitOr, None, None, None, 2, 1)                                                     \
  X(BitXor, None, None, None, 2, 1)                                                    \
  X(Shl, None, None, None, 2, 1)                                                       \
  X(Shr, None, None, None, 2, 1)                                                       \
  X(Less, None, None, None, 2, 1)                                                      \
  X(LessEq, None, None, None, 2, 1)                                                    \
  X(Greater, None, None, None, 2, 1)                                                   \
  X(GreaterEq, None, None, None, 2, 1)                                                 \
  X(Equal, None, None, None, 2, 1)                                                     \
  X(NotEqual, None, None, None, 2, 1)                                                  \
  X(StrEqual, None, None, None, 2, 1)                                                  \
  X(StrNotEqual, None, None, None, 2, 1)                                               \
  X(Concat, None, None, None, 2, 1)                                                    \
  X(ConcatSep, Imm, None, None, 2, 1) /* joined with ' ', '\t' or '\n' */              \
  X(Neg, None, None, None, 1, 1)                                                       \
  X(Not, None, None, None, 1, 1)                                                       \
  X(BitNot, None, None, None, 1, 1)                                                    \
  X(Jump, Jump, None, None, 0, 0)                                                      \
  X(JumpIfNot, Jump, None, None, 1, 0)                                                 \
  X(JumpIf, Jump, None, None, 1, 0)                                                    \
  X(JumpIfLocalNotLessNum, Slot, Num, Jump, 0, 0)                                      \
  X(Call, Call, None, None, 0, 1) /* pops the call site's arguments */                 \
  X(Return, None, None, None, 1, 0)                                                    \
  X(ReturnEmpty, None, None, None, 0, 0)                                               \
  X(DeclareFunction, Func, None, None, 0, 0)                                           \
  X(NewBegin, Str, Imm, None, 2, 0) /* pops name and parent */                         \
  X(NewField, Str, None, None, 1, 0)                                                   \
  X(NewFieldDyn, Str, None, None, 2, 0)                                                \
  X(NewRegister, None, None, None, 0, 0)                                               \
  X(NewEnd, None, None, None, 0, 1)                                                    \
  X(JumpIfLocalEqualNum, Slot, Num, Jump, 0, 0) /* a switch case of a number */       \
  X(AddNum, Num, None, None, 1, 1) /* the top value with a constant number */          \
  X(SubNum, Num, None, None, 1, 1)                                                     \
  X(MulNum, Num, None, None, 1, 1)                                                     \
  X(DivNum, Num, None, None, 1, 1)                                                     \
  X(ModNum, Num, None, None, 1, 1)                                                     \
  X(LessNum, Num, None, None, 1, 1)                                                    \
  X(LessEqNum, Num, None, None, 1, 1)                                                  \
  X(GreaterNum, Num, None, None, 1, 1)                                                 \
  X(GreaterEqNum, Num, None, None, 1, 1)                                               \
  X(EqualNum, Num, None, None, 1, 1)                                                   \
  X(NotEqualNum, Num, None, None, 1, 1)                                                \
  X(LoadLocal2, Slot, Slot, None, 0, 2) /* the two operands of a binary operation */    \
  X(JumpIfLocalLessNum, Slot, Num, Jump, 0, 0) /* a loop's test repeated at its end */   \
  X(LoadGlobalIndex, Str, None, None, 1, 1) /* $base[index]: pops the index */          \
  X(StoreGlobalIndex, Str, None, None, 2, 0)                                           \
  X(StoreGlobalIndexKeep, Str, None, None, 2, 1)                                       \
  X(LoadLocalIndex, Str, None, None, 1, 1) /* %base[index] */                         \
  X(StoreLocalIndex, Str, None, None, 2, 0)                                            \
  X(StoreLocalIndexKeep, Str, None, None, 2, 1)                                        \
  X(IncLocalJumpIfLessNum, Slot, Num, Jump, 0, 0) /* %x++ and a loop's test at its end */ \
  X(AddLocals, Slot, Slot, None, 0, 1) /* two locals' sum */                           \
  X(SubLocals, Slot, Slot, None, 0, 1)                                                 \
  X(MulLocals, Slot, Slot, None, 0, 1)                                                 \
  X(AddLocal, Slot, None, None, 1, 1) /* a local plus the top value */                 \
  X(MulLocal, Slot, None, None, 1, 1)

enum class Op : uint32_t {
#define SCRIPT_OP_ENUM(name, a, b, c, pops, pushes) name,
  SCRIPT_OPCODES(SCRIPT_OP_ENUM)
#undef SCRIPT_OP_ENUM
      Count
};

struct OpInfo_s {
  const char* name;
  Operand operands[3];
  int pops;  // Subscript also pops its count, Call its call site's argc
  int pushes;
};
const OpInfo_s& GetOpInfo(Op op);
// Words taken by an instruction, the opcode included.
uint32_t OpLength(Op op);

// Flags of NewBegin's immediate operand.
enum NewFlags_e : uint32_t { kNewDatablock = 1 };

enum class CallKind : uint32_t { Function, Namespace, Parent, Method };

struct CallSite_s {
  CallKind kind = CallKind::Function;
  uint32_t name = 0;       // string index of the function or method name
  uint32_t nameSpace = 0;  // string index of the namespace (Namespace, Parent)
  uint32_t argc = 0;       // values popped; for Method the object is the first
};

struct FunctionInfo_s {
  uint32_t name = 0;       // string index
  uint32_t nameSpace = 0;  // string index; the empty string for global functions
  uint32_t codeStart = 0;
  uint32_t codeEnd = 0;
  uint32_t paramCount = 0;
  uint32_t slotCount = 0;  // parameters first, then the other locals
  uint32_t maxStack = 0;
  uint32_t usesDynamicLocals = 0;
  std::vector<uint32_t> slotNames;  // string index of each slot's lower-case name
};

struct BuiltinCall_s;
using BuiltinFn = void (*)(BuiltinCall_s& call);

// What the interpreter remembers of a call site's last lookup.
struct CallCache_s {
  NamespaceEntry* entry = nullptr;
  const Namespace* key = nullptr;  // the namespace the lookup started in
  uint32_t generation = 0;
  BuiltinFn builtin = nullptr;
  // When the entry is a script function: its block, its index there and the stack its
  // frame takes (slots, working stack and a margin), so that a call enters it directly.
  ::CodeBlock* callee = nullptr;
  uint32_t function = 0;
  uint32_t frameSize = 0;
};

// A field name's meaning for the class last seen: a persistent field, or (null) a dynamic one.
struct FieldCache_s {
  const ConsoleClass* cls = nullptr;
  const ConsoleField_s* field = nullptr;
};

// The global variable a name found last, and the array it found as the stem of elements,
// each valid while the variables' generation is the same.
struct GlobalCache_s {
  Con::Variable* variable = nullptr;
  uint32_t generation = 0;
  Con::VariableArray* array = nullptr;
  uint32_t arrayGeneration = 0;
};

// The class a "new" of a class name found last, valid while the class table's generation is
// the same.
struct ClassCache_s {
  ConsoleClass* cls = nullptr;
  uint32_t generation = 0;
};

struct LineEntry_s {
  uint32_t pc;
  uint32_t line;
};

}  // namespace script

// Named as the console knows it (NamespaceEntry::m_code).
class CodeBlock {
 public:
  using CallSite_s = script::CallSite_s;
  using FunctionInfo_s = script::FunctionInfo_s;
  using LineEntry_s = script::LineEntry_s;

  std::string m_fileName;
  std::vector<uint32_t> m_code;
  std::vector<double> m_numbers;
  std::vector<std::string> m_strings;  // index 0 is always the empty string
  std::vector<CallSite_s> m_calls;
  std::vector<FunctionInfo_s> m_functions;  // [0] is the top-level code
  std::vector<LineEntry_s> m_lines;         // ascending pc

  // Run-time state of the interpreter, filled by Prepare before the block first runs.
  std::vector<const char*> m_interned;  // string-table entry of each string, made on first use
  std::vector<script::Value> m_constants;
  std::vector<script::CallCache_s> m_callCache;
  std::vector<script::FieldCache_s> m_fieldCache;    // by string index
  std::vector<script::GlobalCache_s> m_globalCache;  // by string index
  std::vector<script::ClassCache_s> m_classCache;    // by string index
  // Per function, slot of each local name, for subscripted locals (built on first use).
  std::vector<script::VariableMap<uint32_t>> m_slotIndex;
  bool m_prepared = false;
  bool m_definesFunctions = false;
  void Prepare();

  // Source line of the instruction at pc (0 when unknown).
  uint32_t LineAt(uint32_t pc) const;

  // The serialised form: the format word kFormat, the checksum of the body (kChecksumSize
  // bytes), then the body. Blocks of an older format have no checksum and are refused.
  static constexpr uint32_t kFormat = 2;
  static constexpr size_t kChecksumSize = 32;
  static constexpr size_t kEnvelopeSize = 4 + kChecksumSize;
  // The checksum of a body (its SHA-256 digest) into out.
  static void Checksum(const uint8_t* body, size_t size, uint8_t out[kChecksumSize]);

  // Appends the serialised block to out; bigEndian selects the byte order.
  void Write(std::vector<uint8_t>& out, bool bigEndian) const;

  enum class ReadStatus_e : uint8_t { Ok, Malformed, Damaged };
  // Reads a serialised block from data; swap reverses every number's byte order.
  // Damaged: the format word is right but the body does not match its checksum.
  // Otherwise checks every count against the input and verifies the bytecode (operands
  // in range, jumps inside their function, a consistent stack depth), so that a damaged
  // or hostile cache can never make the interpreter read or write out of bounds. Null
  // on failure.
  static std::unique_ptr<CodeBlock> Read(const uint8_t* data, size_t size, bool swap,
                                         std::string_view fileName, ReadStatus_e* status = nullptr);

  // Reads a body without its envelope (the checks of Read after the checksum).
  static std::unique_ptr<CodeBlock> ReadBody(const uint8_t* data, size_t size, bool swap,
                                             std::string_view fileName);

  // Verifies the bytecode as Read does; the compiler's output always passes.
  bool Verify();

 private:
  void WriteBody(std::vector<uint8_t>& out, bool bigEndian) const;
};
