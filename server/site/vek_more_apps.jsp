<!DOCTYPE html>
<html lang="en">
<head><meta charset="utf-8"><title>More games from the makers of Glimmerlo</title></head>
<body>
<h1>More games from the makers of Glimmerlo</h1>
<ul>
  <li><a href="https://www.example.com/apps/crossword-daily">Crossword Daily</a>: a fresh grid every morning.</li>
  <li><a href="https://www.example.com/apps/">All our games</a></li>
</ul>
</body>
</html>
