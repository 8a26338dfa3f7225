<!DOCTYPE html>
<html lang="en">
<head><meta charset="utf-8"><title>Rate Glimmerlo</title></head>
<body>
<h1>Enjoying Glimmerlo?</h1>
<p>A few stars and a line in your app store help other puzzlers find the game. Thank you!</p>
<p><a href="https://www.example.com/apps/glimmerlo">Rate Glimmerlo in the store</a></p>
</body>
</html>
