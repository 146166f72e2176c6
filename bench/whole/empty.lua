-- Start-up alone.
print(0)
