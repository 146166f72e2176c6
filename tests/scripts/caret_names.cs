// The caret-name preprocessor: ^name^ becomes the name's FNV-1 hash.

// Each case is a file of its own: a caret left as text may pair with a later one.
function runCarets(%name, %text) {
  writeTestFile(%name, %text);
  return exec(%name);
}
assertTrue(runCarets("two.cs", "$two = \"^ab^\";"));
assertEq($two, "0x70772d38");
assertTrue(runCarets("num.cs", "$num = ^Hello_World^;"));
assertEq($num, "4149371830");
assertTrue(runCarets("one.cs", "$one = \"^x^\";"));
assertEq($one, "^x^");
assertTrue(runCarets("empty.cs", "$empty = \"^^\";"));
assertEq($empty, "0x811c9dc5");
assertTrue(runCarets("lone.cs", "$lone = \"a ^ b\";"));
assertEq($lone, "a ^ b");
// After a one-letter name the second caret opens a name of its own.
assertTrue(runCarets("nested.cs", "$nested = \"^x^ab^\";"));
assertEq($nested, "^x0x70772d38");

// A partner 128 positions on is still one; 129 or more stays text.
%name127 = "";
for (%i = 0; %i < 127; %i++) %name127 = %name127 @ "n";
%far = %name127 @ "n";
writeTestFile("far.cs", "$near = \"^" @ %name127 @ "^\";" NL "$far = \"^" @ %far @ "^\";");
assertTrue(exec("far.cs"));
assertEq(getSubStr($near, 0, 2), "0x");
assertEq($far, "^" @ %far @ "^");

// A source that would grow by more than 1024 characters is compiled as it is.
%many = "";
for (%i = 0; %i < 200; %i++) %many = %many @ "^^";
writeTestFile("many.cs", "$many = \"" @ %many @ "\";");
assertTrue(exec("many.cs"));
assertEq($many, %many);
%some = "";
for (%i = 0; %i < 100; %i++) %some = %some @ "^^";
writeTestFile("some.cs", "$some = \"" @ %some @ "\";");
assertTrue(exec("some.cs"));
assertEq(getSubStr($some, 0, 20), "0x811c9dc50x811c9dc5");

// compile replaces caret names as exec does, so its cache gives the same program.
writeTestFile("compiled.cs", "$compiled = \"^ab^\";");
assertTrue(compile("compiled.cs"));
deleteTestFile("compiled.cs");
assertTrue(exec("compiled.cs"));
assertEq($compiled, "0x70772d38");
