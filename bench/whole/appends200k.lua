-- 200,000 string appends, to a line that starts again every 100 words.
local total, line = 0, ""
for i = 0, 199999 do
  line = line .. "w" .. i .. " "
  if i % 100 == 99 then total = total + #line line = "" end
end
print(total + #line)
