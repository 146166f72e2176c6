// A sieve of Eratosthenes over a global array, to 1000000.
for (%i = 2; %i < 1000000; %i++) $flag[%i] = 1;
%count = 0;
for (%i = 2; %i < 1000000; %i++) {
  if ($flag[%i] == 1) {
    %count++;
    for (%j = %i * %i; %j < 1000000; %j += %i) $flag[%j] = 0;
  }
}
writeLine(%count);
quit();
