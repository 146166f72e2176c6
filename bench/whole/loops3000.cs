// Nested loops 3000 x 3000 with integer arithmetic.
%sum = 0;
for (%i = 0; %i < 3000; %i++)
  for (%j = 0; %j < 3000; %j++) %sum = (%sum + %i * %j) % 1000003;
writeLine(%sum);
quit();
