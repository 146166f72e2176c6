// 100,000 script objects, each made with two fields, then read and deleted.
for (%i = 0; %i < 100000; %i++)
  %o[%i] = new ScriptObject() { left = %i; right = %i * 3; };
%sum = 0;
for (%i = 0; %i < 100000; %i++) {
  %sum = (%sum + %o[%i].left + %o[%i].right) % 1000003;
  %o[%i].delete();
}
writeLine(%sum);
quit();
