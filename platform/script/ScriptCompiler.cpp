/*
 * Compiles script source to a CodeBlock: the parser builds a tree, Compiler walks it once while
 * emitting 32-bit words, and Verify checks the result before it is handed out. Each function, and
 * the top-level code as function 0, collects its own words, lines and local slots in a
 * FunctionState_s, while strings, numbers and call sites go into tables shared by the whole block.
 * Jump targets are patched once known and count from the function's start until Link joins the
 * pieces and shifts them. Expression and its helpers keep one stack rule: with keep set they leave
 * exactly one value, otherwise none.
 */
#include "platform/script/ScriptCompiler.h"

#include <cstring>
#include <unordered_map>

#include "platform/script/AsciiCase.h"
#include "platform/script/ScriptParser.h"
#include "platform/script/VariableMap.h"

namespace script {
namespace {

// The tokens that join texts. They are kept apart from the other binary operators because some
// need a separator and none has a constant-number form.
bool IsConcat(Tok t) {
  return t == Tok::At || t == Tok::KwSpc || t == Tok::KwTab || t == Tok::KwNl;
}
// 0 means no separator. AppendLocal takes this number as it is, while ConcatSep takes it less one
// because it is emitted only when there is a separator.
uint32_t SeparatorOf(Tok t) {
  switch (t) {
    case Tok::KwSpc:
      return 1;
    case Tok::KwTab:
      return 2;
    case Tok::KwNl:
      return 3;
    default:
      return 0;
  }
}

// Compound assignments and steps map to the same instruction as their plain operator, so "+", "+="
// and "++" all give Add. Tokens not listed, the At operator among them, give Concat; callers must
// therefore handle && and || and the separator forms before asking.
Op BinaryOp(Tok t) {
  switch (t) {
    case Tok::Plus:
    case Tok::PlusAssign:
    case Tok::PlusPlus:
      return Op::Add;
    case Tok::Minus:
    case Tok::MinusAssign:
    case Tok::MinusMinus:
      return Op::Sub;
    case Tok::Star:
    case Tok::StarAssign:
      return Op::Mul;
    case Tok::Slash:
    case Tok::SlashAssign:
      return Op::Div;
    case Tok::Percent:
    case Tok::PercentAssign:
      return Op::Mod;
    case Tok::Amp:
    case Tok::AmpAssign:
      return Op::BitAnd;
    case Tok::Pipe:
    case Tok::PipeAssign:
      return Op::BitOr;
    case Tok::Caret:
    case Tok::CaretAssign:
      return Op::BitXor;
    case Tok::Shl:
    case Tok::ShlAssign:
      return Op::Shl;
    case Tok::Shr:
    case Tok::ShrAssign:
      return Op::Shr;
    case Tok::Less:
      return Op::Less;
    case Tok::LessEq:
      return Op::LessEq;
    case Tok::Greater:
      return Op::Greater;
    case Tok::GreaterEq:
      return Op::GreaterEq;
    case Tok::EqEq:
      return Op::Equal;
    case Tok::NotEq:
      return Op::NotEqual;
    case Tok::StrEq:
      return Op::StrEqual;
    case Tok::StrNe:
      return Op::StrNotEqual;
    default:
      return Op::Concat;
  }
}

// The form of an arithmetic or comparison operation whose right operand is a constant
// number, or Count when it has none.
// The instruction of an operation on two locals, or Count when there is none.
Op LocalsOp(Op op) {
  switch (op) {
    case Op::Add:
      return Op::AddLocals;
    case Op::Sub:
      return Op::SubLocals;
    case Op::Mul:
      return Op::MulLocals;
    default:
      return Op::Count;
  }
}

// Whether an expression only reads constants and plain locals: evaluating it changes
// nothing and calls nothing.
bool ReadsOnlyLocals(const Node& n) {
  switch (n.kind) {
    case NodeKind::Number:
    case NodeKind::String:
      return true;
    case NodeKind::Local:
      // A subscripted local is refused because it is looked up by a name built at run time, not
      // read from a slot.
      return n.kids.empty();
    case NodeKind::Unary:
    case NodeKind::Binary:
    case NodeKind::Conditional:
      for (const NodePtr& k : n.kids) {
        if (!ReadsOnlyLocals(*k)) return false;
      }
      return true;
    default:
      return false;
  }
}

// Bit operations, shifts, text comparisons and concatenation have no constant-number form. They
// give Count, and the caller then emits the general two-operand code.
Op NumberOperandOp(Op op) {
  switch (op) {
    case Op::Add:
      return Op::AddNum;
    case Op::Sub:
      return Op::SubNum;
    case Op::Mul:
      return Op::MulNum;
    case Op::Div:
      return Op::DivNum;
    case Op::Mod:
      return Op::ModNum;
    case Op::Less:
      return Op::LessNum;
    case Op::LessEq:
      return Op::LessEqNum;
    case Op::Greater:
      return Op::GreaterNum;
    case Op::GreaterEq:
      return Op::GreaterEqNum;
    case Op::Equal:
      return Op::EqualNum;
    case Op::NotEqual:
      return Op::NotEqualNum;
    default:
      return Op::Count;
  }
}

// Searches the whole subtree, assignment targets included, for the plain local. The caller must
// pass the name in lower case. A subscripted local with the same name is a different variable and
// does not match, but its subscripts are searched.
bool MentionsLocal(const Node& n, const std::string& lowerName) {
  if (n.kind == NodeKind::Local && n.kids.empty() && Con::lowerAscii(n.text) == lowerName)
    return true;
  for (const NodePtr& k : n.kids) {
    if (MentionsLocal(*k, lowerName)) return true;
  }
  return false;
}

// Operand positions of the jumps that break and continue emitted in one loop. Both targets lie
// further on in the code, so they are patched when the loop is complete.
struct Loop_s {
  std::vector<uint32_t> breaks;
  std::vector<uint32_t> continues;
};

// Code under construction for one function. Positions in code and lines count from the function's
// own start until Link moves them. The keys of slots are lower-case names, which makes locals
// case-insensitive.
struct FunctionState_s {
  uint32_t index = 0;
  std::string nameSpace;
  std::vector<uint32_t> code;
  std::vector<LineEntry_s> lines;
  std::unordered_map<std::string, uint32_t> slots;
  uint32_t slotCount = 0;
  bool dynamicLocals = false;
  std::vector<Loop_s> loops;
};

class Compiler {
 public:
  // One string is interned before anything else, so index 0 is in use before any script name. Link
  // relies on that entry as the filler for slots without a name.
  Compiler(CodeBlock& block, CompileError_s& error) : m_block(block), m_error(error) { Str(""); }

  bool CompileProgram(const Node& program);

 private:
  uint32_t Str(const std::string& s) {
    auto it = m_stringIndex.find(s);
    if (it != m_stringIndex.end()) return it->second;
    uint32_t i = static_cast<uint32_t>(m_block.m_strings.size());
    m_block.m_strings.push_back(s);
    m_stringIndex.emplace(s, i);
    return i;
  }
  // Looks numbers up by their bits rather than by ==, so 0 and -0 stay separate constants and a
  // NaN can be found again.
  uint32_t Num(double d) {
    uint64_t bits;
    std::memcpy(&bits, &d, 8);
    auto it = m_numberIndex.find(bits);
    if (it != m_numberIndex.end()) return it->second;
    uint32_t i = static_cast<uint32_t>(m_block.m_numbers.size());
    m_block.m_numbers.push_back(d);
    m_numberIndex.emplace(bits, i);
    return i;
  }
  // Gives the local its slot, taking the next free one at first mention. Slots are not reused
  // within a function.
  uint32_t Slot(const std::string& name) {
    std::string key = Con::lowerAscii(name);
    auto it = m_fn->slots.find(key);
    if (it != m_fn->slots.end()) return it->second;
    uint32_t s = m_fn->slotCount++;
    m_fn->slots.emplace(key, s);
    return s;
  }
  uint32_t Pc() const { return static_cast<uint32_t>(m_fn->code.size()); }
  void Emit(Op op) { m_fn->code.push_back(static_cast<uint32_t>(op)); }
  void Emit(Op op, uint32_t a) {
    Emit(op);
    m_fn->code.push_back(a);
  }
  void Emit(Op op, uint32_t a, uint32_t b) {
    Emit(op, a);
    m_fn->code.push_back(b);
  }
  // Emits a jump and returns the position of its target operand, patched later.
  uint32_t EmitJump(Op op) {
    Emit(op, 0);
    return Pc() - 1;
  }
  // Targets are written relative to the function. Link shifts only operands the instruction table
  // marks as Jump, so a target must not be stored in another kind of operand.
  void Patch(uint32_t operandPos, uint32_t target) { m_fn->code[operandPos] = target; }
  void MarkLine(int line) {
    if (m_fn->lines.empty() || m_fn->lines.back().line != static_cast<uint32_t>(line)) {
      if (!m_fn->lines.empty() && m_fn->lines.back().pc == Pc()) m_fn->lines.pop_back();
      m_fn->lines.push_back({Pc(), static_cast<uint32_t>(line)});
    }
  }
  // Keeps the first error and ignores later ones. It returns false so that a caller can report and
  // give up in one statement.
  bool Fail(int line, const char* message) {
    if (m_error.message.empty()) {
      m_error.line = line;
      m_error.message = message;
    }
    return false;
  }

  bool CompileFunction(const Node& fn);
  bool Statement(const Node& n);
  bool Condition(const Node& cond, std::vector<uint32_t>& falseJumps);
  bool Expression(const Node& n, bool keep);
  bool Subscripts(const Node& n, size_t first, const std::string& base);
  // Pushes what names a subscripted variable: its one subscript when the element
  // instructions apply (one subscript, a name that can be an array's stem; element is
  // set), else the joined name.
  bool ElementOrName(const Node& n, const std::string& base, bool& element);
  bool Assignment(const Node& n, bool keep);
  bool TryAppend(const Node& n);
  bool Call(const Node& n, bool keep);
  bool NewObject(const Node& n, bool keep);
  // Drops the value an expression left when its context does not use it.
  bool Finish(bool keep) {
    if (!keep) Emit(Op::Pop);
    return true;
  }
  void Link();

  CodeBlock& m_block;
  CompileError_s& m_error;
  std::unordered_map<std::string, uint32_t> m_stringIndex;
  std::unordered_map<uint64_t, uint32_t> m_numberIndex;
  // Runs parallel to the block's function list, index for index. The states are held by pointer
  // because m_fn and the saved outer state must stay valid while the vector grows.
  std::vector<std::unique_ptr<FunctionState_s>> m_functions;
  FunctionState_s* m_fn = nullptr;
  uint32_t m_hiddenCount = 0;
};

// Compiles top-level items in source order into function 0. A function's body goes into its own
// state and leaves a DeclareFunction here, so declaring happens when the top-level code reaches
// that point. Link has to wait until all functions are compiled, as it fixes their final
// positions.
bool Compiler::CompileProgram(const Node& program) {
  m_functions.push_back(std::make_unique<FunctionState_s>());
  m_block.m_functions.emplace_back();
  m_fn = m_functions[0].get();
  for (const NodePtr& item : program.kids) {
    if (item->kind == NodeKind::Function) {
      if (!CompileFunction(*item)) return false;
    } else if (!Statement(*item)) {
      return false;
    }
  }
  Emit(Op::ReturnEmpty);
  Link();
  return true;
}

bool Compiler::CompileFunction(const Node& fn) {
  FunctionState_s* outer = m_fn;
  uint32_t index = static_cast<uint32_t>(m_block.m_functions.size());
  m_functions.push_back(std::make_unique<FunctionState_s>());
  m_block.m_functions.emplace_back();
  FunctionInfo_s& info = m_block.m_functions.back();
  // Splits at the last "::", so "A::B::f" has the namespace "A::B" and the name "f".
  size_t split = fn.text.rfind("::");
  std::string nameSpace = split == std::string::npos ? "" : fn.text.substr(0, split);
  std::string name = split == std::string::npos ? fn.text : fn.text.substr(split + 2);
  info.name = Str(name);
  info.nameSpace = Str(nameSpace);
  info.paramCount = static_cast<uint32_t>(fn.params.size());
  if (fn.params.size() > 255) return Fail(fn.line, "too many parameters");

  m_fn = m_functions.back().get();
  m_fn->index = index;
  m_fn->nameSpace = nameSpace;
  // Parameters take slots 0, 1, 2 and so on in order, before the body can claim any. With a
  // repeated name the later parameter owns the name, but the earlier one still occupies its slot.
  for (const std::string& p : fn.params) {
    uint32_t s = m_fn->slotCount++;
    m_fn->slots[Con::lowerAscii(p)] = s;
  }
  MarkLine(fn.line);
  bool ok = Statement(*fn.kids[0]);
  // Ends the paths that run off the end of the body without a return statement.
  Emit(Op::ReturnEmpty);
  // The outer state must be current again before DeclareFunction is emitted, or the instruction
  // would land inside the function it declares.
  m_fn = outer;
  if (!ok) return false;
  MarkLine(fn.line);
  Emit(Op::DeclareFunction, index);
  return true;
}

// Appends the functions' code one after another to the block and turns relative positions into
// absolute ones. With a base of 40, a jump to 7 becomes a jump to 47, and line entries shift by
// the same amount.
void Compiler::Link() {
  for (size_t i = 0; i < m_functions.size(); ++i) {
    FunctionState_s& fs = *m_functions[i];
    FunctionInfo_s& info = m_block.m_functions[i];
    uint32_t base = static_cast<uint32_t>(m_block.m_code.size());
    // Advances by whole instructions, so an operand is never mistaken for an opcode.
    for (uint32_t pc = 0; pc < fs.code.size();) {
      Op op = static_cast<Op>(fs.code[pc]);
      const OpInfo_s& oi = GetOpInfo(op);
      for (int k = 0; k < 3; ++k) {
        if (oi.operands[k] == Operand::Jump) fs.code[pc + 1 + k] += base;
      }
      pc += OpLength(op);
    }
    info.codeStart = base;
    info.codeEnd = base + static_cast<uint32_t>(fs.code.size());
    info.slotCount = fs.slotCount;
    info.usesDynamicLocals = fs.dynamicLocals;
    // Slots start with the filler name. One whose name was taken over by a repeated parameter
    // keeps it, since no entry in slots points to it any more.
    info.slotNames.assign(fs.slotCount, 0);
    for (const auto& [name, slot] : fs.slots) info.slotNames[slot] = Str(name);
    m_block.m_code.insert(m_block.m_code.end(), fs.code.begin(), fs.code.end());
    for (LineEntry_s l : fs.lines) m_block.m_lines.push_back({l.pc + base, l.line});
  }
}

// Emits a test that falls through when true, and adds to falseJumps the operand positions the
// caller must patch with the target for false.
bool Compiler::Condition(const Node& cond, std::vector<uint32_t>& falseJumps) {
  // "%local < number" is the common loop test: one fused instruction.
  if (cond.kind == NodeKind::Binary && cond.op == Tok::Less &&
      cond.kids[0]->kind == NodeKind::Local && cond.kids[0]->kids.empty() &&
      cond.kids[1]->kind == NodeKind::Number) {
    Emit(Op::JumpIfLocalNotLessNum, Slot(cond.kids[0]->text), Num(cond.kids[1]->num));
    // Placeholder for the third operand, the jump target. The instruction takes four words, so the
    // target sits three after the opcode; the loop code depends on that.
    m_fn->code.push_back(0);
    falseJumps.push_back(Pc() - 1);
    return true;
  }
  if (!Expression(cond, true)) return false;
  falseJumps.push_back(EmitJump(Op::JumpIfNot));
  return true;
}

bool Compiler::Statement(const Node& n) {
  MarkLine(n.line);
  switch (n.kind) {
    case NodeKind::Block:
      for (const NodePtr& k : n.kids) {
        if (!Statement(*k)) return false;
      }
      return true;
    case NodeKind::ExprStmt:
      return Expression(*n.kids[0], false);
    case NodeKind::If: {
      std::vector<uint32_t> toElse;
      if (!Condition(*n.kids[0], toElse) || !Statement(*n.kids[1])) return false;
      if (n.kids.size() > 2) {
        // The jump over the else part must be emitted before the false jumps are patched, so that
        // they land behind it.
        uint32_t toEnd = EmitJump(Op::Jump);
        for (uint32_t j : toElse) Patch(j, Pc());
        if (!Statement(*n.kids[2])) return false;
        Patch(toEnd, Pc());
      } else {
        for (uint32_t j : toElse) Patch(j, Pc());
      }
      return true;
    }
    case NodeKind::While:
    case NodeKind::For: {
      bool isFor = n.kind == NodeKind::For;
      const Node& cond = *n.kids[isFor ? 1 : 0];
      const Node& body = *n.kids[isFor ? 3 : 1];
      if (isFor && n.kids[0]->kind != NodeKind::Empty && !Expression(*n.kids[0], false))
        return false;
      // The condition stands at top for the first pass. The loop entry is added only after the
      // condition, and the step is compiled after the body so that continue can lead to it.
      uint32_t top = Pc();
      std::vector<uint32_t> exits;
      if (cond.kind != NodeKind::Empty && !Condition(cond, exits)) return false;
      m_fn->loops.emplace_back();
      if (!Statement(body)) return false;
      uint32_t continueAt = Pc();
      if (isFor && n.kids[2]->kind != NodeKind::Empty && !Expression(*n.kids[2], false))
        return false;
      // Recognises a condition that is nothing but the fused test, by its opcode and by its only
      // exit being the fourth word. Such a test can be repeated at the bottom of the loop.
      const bool fusedTest = cond.kind != NodeKind::Empty && exits.size() == 1 &&
                             exits[0] == top + 3 &&
                             m_fn->code[top] == static_cast<uint32_t>(Op::JumpIfLocalNotLessNum);
      // A step of "%x++" on the tested local is one instruction with the repeated test.
      const uint32_t stepLength = OpLength(Op::AddLocalNum);
      // The step must be exactly one AddLocalNum that adds 1 to the tested slot. "%i++" and "%i +=
      // 1" both qualify, while "%i--" or a step on another local does not. A while loop has no
      // step, so the length check fails.
      const bool fusedStep = fusedTest && Pc() == continueAt + stepLength &&
                             m_fn->code[continueAt] == static_cast<uint32_t>(Op::AddLocalNum) &&
                             m_fn->code[continueAt + 1] == m_fn->code[top + 1] &&
                             m_block.m_numbers[m_fn->code[continueAt + 2]] == 1;
      if (fusedStep) {
        const uint32_t slot = m_fn->code[top + 1];
        // Cuts off the step just emitted and puts the combined instruction in its place. Continue
        // jumps still go to continueAt, which now holds step and test together. Expressions add no
        // line entries, so none is left pointing at removed code.
        m_fn->code.resize(continueAt);
        Emit(Op::IncLocalJumpIfLessNum, slot, m_fn->code[top + 2]);
        // The jump goes to the first word of the body, just past the four-word test at top.
        m_fn->code.push_back(top + OpLength(Op::JumpIfLocalNotLessNum));
      } else if (fusedTest) {
        // The fused test is repeated here: true goes back into the body, false falls
        // through to the exit, so an iteration takes no jump to the top.
        Emit(Op::JumpIfLocalLessNum, m_fn->code[top + 1], m_fn->code[top + 2]);
        m_fn->code.push_back(top + OpLength(Op::JumpIfLocalNotLessNum));
      } else {
        Emit(Op::Jump, top);
      }
      Loop_s loop = std::move(m_fn->loops.back());
      m_fn->loops.pop_back();
      // False tests and breaks leave behind the backward jump. Continues go to the step, or
      // straight to the repeated test or jump when there is no step.
      for (uint32_t j : exits) Patch(j, Pc());
      for (uint32_t j : loop.breaks) Patch(j, Pc());
      for (uint32_t j : loop.continues) Patch(j, continueAt);
      return true;
    }
    case NodeKind::Break:
    case NodeKind::Continue:
      // A switch adds no loop entry, so a break inside a case belongs to the enclosing loop, and
      // without one it is an error.
      if (m_fn->loops.empty()) return Fail(n.line, "break or continue outside a loop");
      (n.kind == NodeKind::Break ? m_fn->loops.back().breaks : m_fn->loops.back().continues)
          .push_back(EmitJump(Op::Jump));
      return true;
    case NodeKind::Return:
      if (n.kids.empty()) {
        Emit(Op::ReturnEmpty);
        return true;
      }
      if (!Expression(*n.kids[0], true)) return false;
      Emit(Op::Return);
      return true;
    case NodeKind::Switch: {
      // The switched value is evaluated once and kept in a hidden local. The running number gives
      // nested switches separate slots, and the control character sets the name apart from
      // ordinary identifiers.
      uint32_t temp = Slot("\x01switch" + std::to_string(m_hiddenCount++));
      if (!Expression(*n.kids[0], true)) return false;
      Emit(Op::StoreLocal, temp);
      // All tests come first, in source order, then the default body, then the other bodies. The
      // entry at i collects the jumps to the body of kid i; entry 0 belongs to the switched value
      // and stays empty.
      std::vector<std::vector<uint32_t>> toBody(n.kids.size());
      const Node* defaultCase = nullptr;
      for (size_t i = 1; i < n.kids.size(); ++i) {
        const Node& c = *n.kids[i];
        if (c.kids.size() == 1) defaultCase = &c;
        for (size_t v = 1; v < c.kids.size(); ++v) {
          // Only a numeric switch may use the fused number test. A string switch compares even
          // number literals as text.
          if (!n.flag && c.kids[v]->kind == NodeKind::Number) {
            Emit(Op::JumpIfLocalEqualNum, temp, Num(c.kids[v]->num));
            m_fn->code.push_back(0);
            toBody[i].push_back(Pc() - 1);
            continue;
          }
          Emit(Op::LoadLocal, temp);
          if (!Expression(*c.kids[v], true)) return false;
          Emit(n.flag ? Op::StrEqual : Op::Equal);
          toBody[i].push_back(EmitJump(Op::JumpIf));
        }
      }
      std::vector<uint32_t> toEnd;
      // Reached when no test matched. The default body comes here wherever it stood in the source,
      // and without one control goes straight to the end.
      if (defaultCase) {
        if (!Statement(*defaultCase->kids[0])) return false;
      }
      toEnd.push_back(EmitJump(Op::Jump));
      for (size_t i = 1; i < n.kids.size(); ++i) {
        // No jump leads to the default case, whose body is already emitted.
        if (toBody[i].empty()) continue;
        for (uint32_t j : toBody[i]) Patch(j, Pc());
        if (!Statement(*n.kids[i]->kids[0])) return false;
        // Each body ends with a jump to the end, so cases do not fall through into one another.
        toEnd.push_back(EmitJump(Op::Jump));
      }
      for (uint32_t j : toEnd) Patch(j, Pc());
      return true;
    }
    case NodeKind::Function:
      return Fail(n.line, "function declared inside a block");
    default:
      return Fail(n.line, "not a statement");
  }
}

// Pushes the subscripts from kid first onwards and joins them with base into one text. Fields
// begin at kid 1 because kid 0 is their object or value, and their name travels in the later load
// or store instead.
bool Compiler::Subscripts(const Node& n, size_t first, const std::string& base) {
  for (size_t i = first; i < n.kids.size(); ++i) {
    if (!Expression(*n.kids[i], true)) return false;
  }
  Emit(Op::Subscript, Str(base), static_cast<uint32_t>(n.kids.size() - first));
  return true;
}

// With element set, only the subscript is on the stack and the base name must go into the
// following instruction. Otherwise the joined name already contains the base.
bool Compiler::ElementOrName(const Node& n, const std::string& base, bool& element) {
  element = n.kids.size() == 1 && VariableMap<int>::IsStem(n.text);
  return element ? Expression(*n.kids[0], true) : Subscripts(n, 0, base);
}

bool Compiler::Expression(const Node& n, bool keep) {
  switch (n.kind) {
    case NodeKind::Number:
      Emit(Op::PushNum, Num(n.num));
      return Finish(keep);
    case NodeKind::String:
    case NodeKind::TagString:
    case NodeKind::Ident:
      Emit(Op::PushStr, Str(n.text));
      return Finish(keep);
    case NodeKind::Local:
      if (n.kids.empty()) {
        Emit(Op::LoadLocal, Slot(n.text));
      } else {
        // Tells the function that it uses locals looked up by name, which slots cannot hold. Link
        // copies this flag into the function's record.
        m_fn->dynamicLocals = true;
        std::string base = Con::lowerAscii(n.text);
        bool element;
        if (!ElementOrName(n, base, element)) return false;
        if (element) {
          Emit(Op::LoadLocalIndex, Str(base));
        } else {
          Emit(Op::LoadLocalDyn);
        }
      }
      return Finish(keep);
    case NodeKind::Global:
      if (n.kids.empty()) {
        Emit(Op::LoadGlobal, Str("$" + n.text));
      } else {
        std::string base = "$" + n.text;
        bool element;
        if (!ElementOrName(n, base, element)) return false;
        if (element) {
          Emit(Op::LoadGlobalIndex, Str(base));
        } else {
          Emit(Op::LoadGlobalDyn);
        }
      }
      return Finish(keep);
    case NodeKind::Field:
      // A field of a plain local is read by one instruction, without pushing the object first.
      if (n.kids.size() == 1 && n.kids[0]->kind == NodeKind::Local && n.kids[0]->kids.empty()) {
        Emit(Op::LoadLocalField, Slot(n.kids[0]->text), Str(n.text));
        return Finish(keep);
      }
      if (!Expression(*n.kids[0], true)) return false;
      if (n.kids.size() == 1) {
        Emit(Op::LoadField, Str(n.text));
      } else {
        if (!Subscripts(n, 1, "")) return false;
        Emit(Op::LoadFieldDyn, Str(n.text));
      }
      return Finish(keep);
    case NodeKind::Unary:
      if (!Expression(*n.kids[0], true)) return false;
      Emit(n.op == Tok::Minus ? Op::Neg : n.op == Tok::Not ? Op::Not : Op::BitNot);
      return Finish(keep);
    case NodeKind::Binary: {
      if (n.op == Tok::AndAnd || n.op == Tok::OrOr) {
        // Both operands use the same test and lead to the same place, and the second is skipped
        // when the first decides. The result is always 1 or 0, not an operand: 5 && 3 gives 1. For
        // ||, the test and the two constants are swapped.
        Op test = n.op == Tok::AndAnd ? Op::JumpIfNot : Op::JumpIf;
        if (!Expression(*n.kids[0], true)) return false;
        uint32_t a = EmitJump(test);
        if (!Expression(*n.kids[1], true)) return false;
        uint32_t b = EmitJump(test);
        Emit(Op::PushNum, Num(n.op == Tok::AndAnd ? 1 : 0));
        uint32_t end = EmitJump(Op::Jump);
        Patch(a, Pc());
        Patch(b, Pc());
        Emit(Op::PushNum, Num(n.op == Tok::AndAnd ? 0 : 1));
        Patch(end, Pc());
        return Finish(keep);
      }
      if (n.kids[1]->kind == NodeKind::Number && !IsConcat(n.op)) {
        // An operation with a constant number is one instruction.
        if (Op withNumber = NumberOperandOp(BinaryOp(n.op)); withNumber != Op::Count) {
          if (!Expression(*n.kids[0], true)) return false;
          Emit(withNumber, Num(n.kids[1]->num));
          return Finish(keep);
        }
      }
      const Node& left = *n.kids[0];
      const Node& right = *n.kids[1];
      // A local plus (or times) a value that reads nothing it could change: the value
      // first, then the local, which gives the same number in either order.
      if ((n.op == Tok::Plus || n.op == Tok::Star) && left.kind == NodeKind::Local &&
          left.kids.empty() && ReadsOnlyLocals(right) && right.kind != NodeKind::Local) {
        // The left local gets its slot before the right side is compiled, so slots are still
        // numbered in source order.
        uint32_t a = Slot(left.text);
        if (!Expression(right, true)) return false;
        Emit(n.op == Tok::Plus ? Op::AddLocal : Op::MulLocal, a);
        return Finish(keep);
      }
      if (left.kind == NodeKind::Local && left.kids.empty() && right.kind == NodeKind::Local &&
          right.kids.empty()) {
        uint32_t a = Slot(left.text);  // in this order, as two loads would make them
        uint32_t b = Slot(right.text);
        if (Op both = LocalsOp(BinaryOp(n.op)); both != Op::Count && !IsConcat(n.op)) {
          Emit(both, a, b);
          return Finish(keep);
        }
        // No combined instruction exists for this operator, so "%a / %b" loads both locals at once
        // and leaves the division to the general code below.
        Emit(Op::LoadLocal2, a, b);
      } else if (!Expression(left, true) || !Expression(right, true)) {
        return false;
      }
      if (IsConcat(n.op) && n.op != Tok::At) {
        // The operand is 0 for SPC, 1 for TAB and 2 for NL. The plain At operator has no separator
        // and uses Concat instead.
        Emit(Op::ConcatSep, SeparatorOf(n.op) - 1);
      } else {
        Emit(BinaryOp(n.op));
      }
      return Finish(keep);
    }
    // Only one branch runs, and each leaves one value, so the stack is equally deep where they
    // meet.
    case NodeKind::Conditional: {
      if (!Expression(*n.kids[0], true)) return false;
      uint32_t toElse = EmitJump(Op::JumpIfNot);
      if (!Expression(*n.kids[1], true)) return false;
      uint32_t toEnd = EmitJump(Op::Jump);
      Patch(toElse, Pc());
      if (!Expression(*n.kids[2], true)) return false;
      Patch(toEnd, Pc());
      return Finish(keep);
    }
    case NodeKind::Assign:
      return Assignment(n, keep);
    case NodeKind::Call:
    case NodeKind::MethodCall:
      return Call(n, keep);
    case NodeKind::New:
      return NewObject(n, keep);
    default:
      return Fail(n.line, "not an expression");
  }
}

// Turns "%s = %s @ ..." into appends on the local, so its old text is not loaded and stored again.
// False can mean that the form does not fit, in which case nothing has been emitted yet, or that a
// piece failed to compile; Assignment then tries the ordinary way, and a failed piece fails there
// again with the first error kept.
bool Compiler::TryAppend(const Node& n) {
  const Node& target = *n.kids[0];
  if (n.op != Tok::Assign || target.kind != NodeKind::Local || !target.kids.empty()) return false;
  std::string name = Con::lowerAscii(target.text);
  std::vector<std::pair<const Node*, uint32_t>> pieces;
  const Node* cur = n.kids[1].get();
  // Concatenation nests to the left, so the walk meets the pieces from last to first. For %s @ "a"
  // SPC %b it collects %b with 1, then "a" with 0, and stops at %s.
  while (cur->kind == NodeKind::Binary && IsConcat(cur->op)) {
    pieces.push_back({cur->kids[1].get(), SeparatorOf(cur->op)});
    cur = cur->kids[0].get();
  }
  if (pieces.empty() || cur->kind != NodeKind::Local || !cur->kids.empty() ||
      Con::lowerAscii(cur->text) != name)
    return false;
  for (const auto& p : pieces) {
    // An earlier append would already have changed the local when such a piece is read: in %s = %s
    // @ "a" @ %s the last %s must be the old text.
    if (MentionsLocal(*p.first, name)) return false;
  }
  uint32_t slot = Slot(name);
  // Runs backwards through the list to append in source order.
  for (auto it = pieces.rbegin(); it != pieces.rend(); ++it) {
    if (!Expression(*it->first, true)) return false;
    Emit(Op::AppendLocal, slot, it->second);
  }
  return true;
}

// The short forms for plain locals come first and apply only when the value is not needed. The
// general code then handles each kind of target. Subscripts and the target's object are compiled
// once even for a compound operator, so a call inside them runs once.
bool Compiler::Assignment(const Node& n, bool keep) {
  const Node& target = *n.kids[0];
  bool compound = n.op != Tok::Assign;
  bool step = n.op == Tok::PlusPlus || n.op == Tok::MinusMinus;

  if (!keep && !compound && TryAppend(n)) return true;
  if (!keep && target.kind == NodeKind::Local && target.kids.empty()) {
    double delta = 0;
    bool constant = false;
    if (step) {
      delta = n.op == Tok::PlusPlus ? 1 : -1;
      constant = true;
    } else if ((n.op == Tok::PlusAssign || n.op == Tok::MinusAssign) &&
               n.kids[1]->kind == NodeKind::Number) {
      // Subtraction is stored as adding the negated number: "%x -= 3" adds -3.
      delta = n.op == Tok::PlusAssign ? n.kids[1]->num : -n.kids[1]->num;
      constant = true;
    }
    if (constant) {
      Emit(Op::AddLocalNum, Slot(target.text), Num(delta));
      return true;
    }
  }

  // Pushes the right-hand value; ++ and -- have none in the tree and use 1.
  auto value = [&]() {
    if (step) {
      Emit(Op::PushNum, Num(1));
      return true;
    }
    return Expression(*n.kids[1], true);
  };
  // Expects the target's current value on the stack and leaves the combined one. A kept "%x++"
  // therefore yields the increased value.
  auto combine = [&]() {
    if (!value()) return false;
    Emit(BinaryOp(n.op));
    return true;
  };
  // A subscripted variable: the element instructions when its one subscript
  // names an array's element, else the instructions on its joined name.
  struct SubscriptedOps {
    Op loadIndex, loadDyn, storeIndex, storeIndexKeep, storeDyn, storeDynKeep;
  };
  // Leaves the subscript or joined name under the value, where the store expects it. In "%a[%i] +=
  // 2" the copy made by Dup is used up by the load and the original by the store.
  auto subscripted = [&](const std::string& base, const SubscriptedOps& ops) {
    bool element;
    if (!ElementOrName(target, base, element)) return false;
    const uint32_t name = element ? Str(base) : 0;
    if (compound) {
      Emit(Op::Dup);
      if (element) {
        Emit(ops.loadIndex, name);
      } else {
        Emit(ops.loadDyn);
      }
      if (!combine()) return false;
    } else if (!value()) {
      return false;
    }
    if (element) {
      Emit(keep ? ops.storeIndexKeep : ops.storeIndex, name);
    } else {
      Emit(keep ? ops.storeDynKeep : ops.storeDyn);
    }
    return true;
  };

  switch (target.kind) {
    case NodeKind::Local:
      if (target.kids.empty()) {
        uint32_t slot = Slot(target.text);
        if (compound) {
          Emit(Op::LoadLocal, slot);
          if (!combine()) return false;
        } else if (!value()) {
          return false;
        }
        Emit(keep ? Op::StoreLocalKeep : Op::StoreLocal, slot);
        return true;
      }
      m_fn->dynamicLocals = true;
      return subscripted(Con::lowerAscii(target.text),
                         {Op::LoadLocalIndex, Op::LoadLocalDyn, Op::StoreLocalIndex,
                          Op::StoreLocalIndexKeep, Op::StoreLocalDyn, Op::StoreLocalDynKeep});
    case NodeKind::Global:
      if (target.kids.empty()) {
        uint32_t name = Str("$" + target.text);
        if (compound) {
          Emit(Op::LoadGlobal, name);
          if (!combine()) return false;
        } else if (!value()) {
          return false;
        }
        Emit(keep ? Op::StoreGlobalKeep : Op::StoreGlobal, name);
        return true;
      }
      return subscripted("$" + target.text,
                         {Op::LoadGlobalIndex, Op::LoadGlobalDyn, Op::StoreGlobalIndex,
                          Op::StoreGlobalIndexKeep, Op::StoreGlobalDyn, Op::StoreGlobalDynKeep});
    default: {  // Field
      const Node& object = *target.kids[0];
      // Here the local is named in the instruction, so only the value is pushed. A compound or
      // kept assignment needs the object on the stack and takes the general way.
      if (!keep && !compound && target.kids.size() == 1 && object.kind == NodeKind::Local &&
          object.kids.empty()) {
        if (!value()) return false;
        Emit(Op::StoreLocalField, Slot(object.text), Str(target.text));
        return true;
      }
      if (!Expression(object, true)) return false;
      if (target.kids.size() == 1) {
        uint32_t name = Str(target.text);
        if (compound) {
          Emit(Op::Dup);
          Emit(Op::LoadField, name);
          if (!combine()) return false;
        } else if (!value()) {
          return false;
        }
        Emit(keep ? Op::StoreFieldKeep : Op::StoreField, name);
        return true;
      }
      if (!Subscripts(target, 1, "")) return false;
      uint32_t name = Str(target.text);
      if (compound) {
        // Copies both the object and the joined subscript, since the load uses up one pair and the
        // store needs the other.
        Emit(Op::Dup2);
        Emit(Op::LoadFieldDyn, name);
        if (!combine()) return false;
      } else if (!value()) {
        return false;
      }
      Emit(keep ? Op::StoreFieldDynKeep : Op::StoreFieldDyn, name);
      return true;
    }
  }
}

bool Compiler::Call(const Node& n, bool keep) {
  CallSite_s site;
  if (n.kind == NodeKind::MethodCall) {
    site.kind = CallKind::Method;
    site.name = Str(n.text);
  } else {
    size_t split = n.text.rfind("::");
    if (split == std::string::npos) {
      site.kind = CallKind::Function;
      site.name = Str(n.text);
    } else {
      std::string ns = n.text.substr(0, split);
      site.name = Str(n.text.substr(split + 2));
      // "Parent::" in any case of letters refers to the namespace of the function being compiled.
      // It is fixed here from where the code is written, not from the object at run time.
      if (Con::lowerAscii(ns) == "parent") {
        site.kind = CallKind::Parent;
        site.nameSpace = Str(m_fn->nameSpace);
      } else {
        site.kind = CallKind::Namespace;
        site.nameSpace = Str(ns);
      }
    }
  }
  // For a method call the object is kid 0, so it counts towards this limit and towards argc.
  if (n.kids.size() > 255) return Fail(n.line, "too many arguments");
  for (size_t i = 0; i < n.kids.size(); ++i) {
    if (!Expression(*n.kids[i], true)) return false;
  }
  site.argc = static_cast<uint32_t>(n.kids.size());
  uint32_t index = static_cast<uint32_t>(m_block.m_calls.size());
  // The site is added after the arguments, so nested calls get lower indexes: in f(g()) g is 0 and
  // f is 1. Each call in the source has its own entry.
  m_block.m_calls.push_back(site);
  Emit(Op::Call, index);
  return Finish(keep);
}

// Pushes name and parent, with a placeholder for an absent one, so NewBegin finds both in fixed
// places. Fields are set before the object is registered and nested objects are built after it,
// whatever their order in the source. NewEnd leaves one value, which Finish drops if unused.
bool Compiler::NewObject(const Node& n, bool keep) {
  if (n.kids[0]->kind == NodeKind::Empty) {
    Emit(Op::PushEmpty);
  } else if (!Expression(*n.kids[0], true)) {
    return false;
  }
  if (n.kids[1]->kind == NodeKind::Empty) {
    Emit(Op::PushEmpty);
  } else if (!Expression(*n.kids[1], true)) {
    return false;
  }
  Emit(Op::NewBegin, Str(n.text), n.flag ? uint32_t{kNewDatablock} : 0u);
  for (size_t i = 2; i < n.kids.size(); ++i) {
    const Node& item = *n.kids[i];
    if (item.kind != NodeKind::FieldInit) continue;
    if (item.kids.size() == 1) {
      if (!Expression(*item.kids[0], true)) return false;
      Emit(Op::NewField, Str(item.text));
    } else {
      // The joined subscript goes below the value, so kids 1 onwards are compiled before kid 0.
      if (!Subscripts(item, 1, "")) return false;
      if (!Expression(*item.kids[0], true)) return false;
      Emit(Op::NewFieldDyn, Str(item.text));
    }
  }
  Emit(Op::NewRegister);
  for (size_t i = 2; i < n.kids.size(); ++i) {
    const Node& item = *n.kids[i];
    // A nested object is compiled with keep off, so its value does not pile up on the stack while
    // the outer object is still open.
    if (item.kind == NodeKind::New && !NewObject(item, false)) return false;
  }
  Emit(Op::NewEnd);
  return Finish(keep);
}

}  // namespace

// Returns the finished block, or null with error filled in. The caller owns the block, which no
// longer depends on the syntax tree.
std::unique_ptr<CodeBlock> CompileScript(std::string_view source, std::string_view fileName,
                                         CompileError_s& error) {
  ScriptParser parser(source);
  ParseError_s parseError;
  NodePtr program = parser.ParseProgram(parseError);
  if (!program) {
    error.line = parseError.line;
    error.message = parseError.message;
    return nullptr;
  }
  auto block = std::make_unique<CodeBlock>();
  block->m_fileName = fileName;
  Compiler compiler(*block, error);
  if (!compiler.CompileProgram(*program)) return nullptr;
  // Verify needs the joined code, so it runs after CompileProgram has linked it. A failure here
  // comes from the compiler rather than from a place in the script, so the line is 0.
  if (!block->Verify()) {
    error.line = 0;
    error.message = "internal compiler error";
    return nullptr;
  }
  return block;
}

}  // namespace script
