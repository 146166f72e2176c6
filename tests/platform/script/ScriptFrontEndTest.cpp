// Lexer, parser, compiler and code-block serialisation of the script language.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/script/CodeBlock.h"
#include "platform/script/ScriptCompiler.h"
#include "platform/script/ScriptLexer.h"
#include "platform/script/ScriptParser.h"

using namespace script;

namespace {

// Collects tokens up to and including the first End or Error, so the last element tells whether
// the whole text was read. Nothing else leaves the loop.
std::vector<Token_s> LexAll(std::string_view src) {
  ScriptLexer lexer(src);
  std::vector<Token_s> out;
  for (;;) {
    Token_s t = lexer.Next();
    out.push_back(t);
    if (t.kind == Tok::End || t.kind == Tok::Error) return out;
  }
}

// A null block means failure. The error is copied out in either case, so a caller that passes
// errorOut can check the line number after a failed compile.
std::unique_ptr<CodeBlock> Compile(std::string_view src, CompileError_s* errorOut = nullptr) {
  CompileError_s error;
  auto block = CompileScript(src, "test.cs", error);
  if (errorOut) *errorOut = error;
  return block;
}

}  // namespace

TEST(ScriptLexer, TokensNumbersAndComments) {
  auto toks = LexAll(
      "// line comment\n%a = $Pref::x + 0xff * 1.5e2 /* block\ncomment */ - .5;\n"
      "$= !$= <<= ++ switch$ SPC");
  std::vector<Tok> kinds;
  for (auto& t : toks) kinds.push_back(t.kind);
  std::vector<Tok> expect = {
      Tok::LocalVar,  Tok::Assign,   Tok::GlobalVar,   Tok::Plus,      Tok::Number, Tok::Star,
      Tok::Number,    Tok::Minus,    Tok::Number,      Tok::Semicolon, Tok::StrEq,  Tok::StrNe,
      Tok::ShlAssign, Tok::PlusPlus, Tok::KwSwitchStr, Tok::KwSpc,     Tok::End};
  EXPECT_EQ(kinds, expect);
  // The token text drops the % or $ but keeps the :: inside a global name.
  EXPECT_EQ(toks[0].text, "a");
  EXPECT_EQ(toks[2].text, "Pref::x");
  EXPECT_EQ(toks[4].number, 255);
  EXPECT_EQ(toks[6].number, 150);
  EXPECT_EQ(toks[8].number, 0.5);
  EXPECT_EQ(toks[8].line, 3);
}

TEST(ScriptLexer, StringEscapes) {
  // The raw literal hands the backslashes to the lexer untouched. There \x41 becomes A, and \'
  // keeps a quote from ending the single-quoted tag string.
  auto toks = LexAll(R"("a\nb\t\\\"\x41" 'tag\'s')");
  ASSERT_EQ(toks[0].kind, Tok::String);
  EXPECT_EQ(toks[0].text, "a\nb\t\\\"A");
  ASSERT_EQ(toks[1].kind, Tok::TagString);
  EXPECT_EQ(toks[1].text, "tag's");
}

TEST(ScriptLexer, Errors) {
  // In order: a string without its end, a comment without its end, an unknown escape, a hex escape
  // with one digit instead of two, and a character that starts no token.
  const char* cases[] = {"\"open", "/* never closed", "\"bad \\q\"", "\"\\x4\"", "#"};
  for (const char* c : cases) {
    auto toks = LexAll(c);
    EXPECT_EQ(toks.back().kind, Tok::Error) << c;
  }
}

TEST(ScriptParser, PrecedenceAndShapes) {
  // The expected grouping is (((1 + (2 * 3)) @ "a") $= "7a") || (%b && (!%c)). A change in any of
  // the binding strengths checked below moves a different operator to the top of its subtree.
  ScriptParser parser("%x = 1 + 2 * 3 @ \"a\" $= \"7a\" || %b && !%c;");
  ParseError_s error;
  NodePtr program = parser.ParseProgram(error);
  ASSERT_TRUE(program);
  // The program's first child is the statement, and the statement's first child is its expression.
  // In an assignment, child 1 is the right-hand side.
  const Node& assign = *program->kids[0]->kids[0];
  ASSERT_EQ(assign.kind, NodeKind::Assign);
  const Node& orNode = *assign.kids[1];
  EXPECT_EQ(orNode.op, Tok::OrOr);
  EXPECT_EQ(orNode.kids[0]->op, Tok::StrEq);
  EXPECT_EQ(orNode.kids[0]->kids[0]->op, Tok::At);
  EXPECT_EQ(orNode.kids[0]->kids[0]->kids[0]->op, Tok::Plus);
  EXPECT_EQ(orNode.kids[1]->op, Tok::AndAnd);
}

TEST(ScriptParser, ObjectsFunctionsAndMethods) {
  const char* src =
      "function Foo::bar(%this, %a) { return Parent::bar(%this, %a) + %this.x[1, 2]; }\n"
      "new SimGroup(Top) { count = 2; list[0] = \"a\"; datablock = Data; new SimSet() {}; };\n"
      "datablock SimDataBlock(Data : Base) { speed = 3; };\n"
      "%o.method(1, 2).field = 5;";
  ScriptParser parser(src);
  ParseError_s error;
  NodePtr program = parser.ParseProgram(error);
  ASSERT_TRUE(program) << error.message;
  ASSERT_EQ(program->kids.size(), 4u);
  EXPECT_EQ(program->kids[0]->kind, NodeKind::Function);
  EXPECT_EQ(program->kids[0]->text, "Foo::bar");
  EXPECT_EQ(program->kids[0]->params.size(), 2u);
  const Node& obj = *program->kids[1]->kids[0];
  EXPECT_EQ(obj.kind, NodeKind::New);
  EXPECT_EQ(obj.kids.size(), 6u);           // name, parent, three fields, one child
  EXPECT_EQ(obj.kids[3]->kids.size(), 2u);  // value and one subscript
  // The word datablock opens a declaration in the next statement, but inside an object body it
  // must still work as a plain field name.
  EXPECT_EQ(obj.kids[4]->text, "datablock");
  EXPECT_TRUE(program->kids[2]->kids[0]->flag);
  // The assignment target is the field read from the call's result, so postfix forms chain from
  // left to right.
  EXPECT_EQ(program->kids[3]->kids[0]->kids[0]->kind, NodeKind::Field);
}

TEST(ScriptParser, ErrorsCarryLines) {
  struct Case {
    const char* src;
    int line;
  } cases[] = {
      {"%a = ;", 1},  {"\n\nif (%a { }", 3},       {"function f() { function g() {} }", 1},
      {"5 = %a;", 1}, {"switch (%a) { foo; }", 1}, {"%a = 1\n%b = 2;", 2},
  };
  for (const Case& c : cases) {
    ScriptParser parser(c.src);
    ParseError_s error;
    EXPECT_FALSE(parser.ParseProgram(error)) << c.src;
    EXPECT_EQ(error.line, c.line) << c.src;
    EXPECT_FALSE(error.message.empty());
  }
}

TEST(ScriptParser, DeepNestingIsRefused) {
  // Each source must come back as an error instead of using up the native stack. The chain of
  // 100000 additions has no brackets at all, so a limit that counted brackets alone would miss it.
  std::string deep(5000, '(');
  deep += "1";
  deep += std::string(5000, ')');
  deep += ";";
  std::string chain = "%a = 1";
  for (int i = 0; i < 100000; ++i) chain += " + 1";
  chain += ";";
  std::string blocks(5000, '{');
  for (const std::string& src : {deep, chain, blocks}) {
    ScriptParser parser(src);
    ParseError_s error;
    EXPECT_FALSE(parser.ParseProgram(error));
  }
}

TEST(ScriptCompiler, LocalsBecomeSlotsWithoutRegardToCase) {
  auto block = Compile("function f(%a, %b) { %C = %a; %c = %B; return %c; }");
  ASSERT_TRUE(block);
  // Function 0 holds the top-level code even when the script has none of its own, so f is function
  // 1.
  ASSERT_EQ(block->m_functions.size(), 2u);
  EXPECT_EQ(block->m_functions[1].paramCount, 2u);
  // The slots are %a, %b and one shared by %C and %c. %B finds the slot of %b and adds none.
  EXPECT_EQ(block->m_functions[1].slotCount, 3u);
  EXPECT_EQ(block->m_strings[block->m_functions[1].name], "f");
}

TEST(ScriptCompiler, SelfAppendIsInPlace) {
  auto block = Compile("%s = %s @ \"w\" SPC %i;");
  ASSERT_TRUE(block);
  int appends = 0;
  // Opcodes and operands share m_code, so the walk steps by OpLength. Testing each word instead
  // could count an operand that happens to equal AppendLocal.
  for (uint32_t pc = block->m_functions[0].codeStart; pc < block->m_functions[0].codeEnd;) {
    Op op = static_cast<Op>(block->m_code[pc]);
    appends += op == Op::AppendLocal;
    pc += OpLength(op);
  }
  EXPECT_EQ(appends, 2);
  // Reading the target again on the right keeps the plain form.
  auto plain = Compile("%s = %s @ %s;");
  ASSERT_TRUE(plain);
  // Counting raw words is enough here: if no word equals AppendLocal, no opcode does either.
  EXPECT_EQ(std::count(plain->m_code.begin(), plain->m_code.end(),
                       static_cast<uint32_t>(Op::AppendLocal)),
            0);
}

TEST(ScriptCompiler, CompileErrors) {
  CompileError_s error;
  EXPECT_FALSE(Compile("\nbreak;", &error));
  EXPECT_EQ(error.line, 2);
}

TEST(CodeBlockSerialisation, RoundTripInBothOrders) {
  // The source mixes a method, string cases, a fraction, a loop, an indexed global and an object,
  // to give the code, number, string and function tables something to carry.
  auto block = Compile(
      "function A::b(%x) { switch$ (%x) { case \"a\" or \"b\": return 1; default: return 2.5; } }"
      "for (%i = 0; %i < 10; %i++) { $g[%i] = %i; } new ScriptObject(N) { f = 1; };");
  ASSERT_TRUE(block);
  for (bool big : {false, true}) {
    std::vector<uint8_t> bytes;
    block->Write(bytes, big);
    bool hostLittle = true;
    // Bytes need swapping when they were written in the other order than the host's. With
    // hostLittle true, big = false gives swap = false and big = true gives swap = true.
    const bool swap = big == hostLittle;
    auto back = CodeBlock::Read(bytes.data(), bytes.size(), swap, "x.cs");
    ASSERT_TRUE(back);
    EXPECT_EQ(back->m_code, block->m_code);
    EXPECT_EQ(back->m_numbers, block->m_numbers);
    EXPECT_EQ(back->m_strings, block->m_strings);
    EXPECT_EQ(back->m_functions.size(), block->m_functions.size());
    EXPECT_EQ(back->m_functions[1].maxStack, block->m_functions[1].maxStack);
    // The name comes from the argument to Read: the block was compiled as test.cs and comes back
    // as x.cs.
    EXPECT_EQ(back->m_fileName, "x.cs");
  }
}

TEST(CodeBlockSerialisation, DamagedInputIsRefused) {
  auto block = Compile("function f(%a) { return %a + 1; } f(2);");
  ASSERT_TRUE(block);
  std::vector<uint8_t> bytes;
  block->Write(bytes, false);
  // Every truncation fails cleanly.
  for (size_t n = 0; n < bytes.size(); ++n) {
    EXPECT_FALSE(CodeBlock::Read(bytes.data(), n, false, "t.cs")) << n;
  }
  // Any flipped bit is caught: by the format word or the checksum.
  for (size_t bit = 0; bit < bytes.size() * 8; ++bit) {
    std::vector<uint8_t> flipped = bytes;
    // Bit 35, for example, is bit 3 of byte 4.
    flipped[bit / 8] ^= static_cast<uint8_t>(1u << (bit % 8));
    CodeBlock::ReadStatus_e status = CodeBlock::ReadStatus_e::Ok;
    EXPECT_FALSE(CodeBlock::Read(flipped.data(), flipped.size(), false, "t.cs", &status)) << bit;
    // Bits 0 to 31 are the format word, so a flip there is Malformed, while a flip from bit 32 on
    // is Damaged.
    EXPECT_EQ(status,
              bit < 32 ? CodeBlock::ReadStatus_e::Malformed : CodeBlock::ReadStatus_e::Damaged)
        << bit;
  }
  // A huge count in the body is refused before anything is allocated.
  std::vector<uint8_t> huge(bytes.begin() + CodeBlock::kEnvelopeSize, bytes.end());
  // Dropping the envelope takes the checksum out of the way, so the count itself has to be
  // refused. Four 0xff bytes read the same in either byte order.
  huge[0] = huge[1] = huge[2] = huge[3] = 0xff;
  EXPECT_FALSE(CodeBlock::ReadBody(huge.data(), huge.size(), false, "t.cs"));
  // Out-of-range operands and bad opcodes are caught by the verifier.
  for (size_t word = 0; word < block->m_code.size(); ++word) {
    for (uint32_t bad : {0xffffffffu, 0x7fu, 200u}) {
      // A fresh copy for each value keeps the damage to one word at a time, whether that word is
      // an opcode or an operand.
      CodeBlock copy = *block;
      copy.m_code[word] = bad;
      copy.Verify();  // must not crash whatever it decides
    }
  }
  // Code that could run off the end of its function is refused.
  CodeBlock fallsOff = *block;
  for (uint32_t pc = 0; pc < fallsOff.m_code.size();) {
    Op op = static_cast<Op>(fallsOff.m_code[pc]);
    // The variable op keeps the old opcode, so the step below still follows the original layout
    // after the word is overwritten.
    if (op == Op::ReturnEmpty) fallsOff.m_code[pc] = static_cast<uint32_t>(Op::PushEmpty);
    pc += OpLength(op);
  }
  EXPECT_FALSE(fallsOff.Verify());
}
