// The same dispatch through call() and the function's name.
function op0(%x) { return %x + 7; }
function op1(%x) { return (%x * 3) % 1000003; }
function op2(%x) { return %x + 1; }
function op3(%x) { return %x + 11; }
function op4(%x) { return (%x * 5) % 1000003; }
%acc = 0;
for (%i = 0; %i < 1000000; %i++) %acc = call("op" @ %i % 5, %acc);
writeLine(%acc);
quit();
