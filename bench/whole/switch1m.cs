// A switch over five functions, called 1,000,000 times.
function op0(%x) { return %x + 7; }
function op1(%x) { return (%x * 3) % 1000003; }
function op2(%x) { return %x + 1; }
function op3(%x) { return %x + 11; }
function op4(%x) { return (%x * 5) % 1000003; }
function apply(%k, %x) {
  switch (%k) {
    case 0: return op0(%x);
    case 1: return op1(%x);
    case 2: return op2(%x);
    case 3: return op3(%x);
    default: return op4(%x);
  }
}
%acc = 0;
for (%i = 0; %i < 1000000; %i++) %acc = apply(%i % 5, %acc);
writeLine(%acc);
quit();
