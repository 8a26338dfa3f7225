<!DOCTYPE html>
<html lang="en">
<head><meta charset="utf-8"><title>Glimmerlo on Facebook</title></head>
<body>
<h1>Glimmerlo on Facebook</h1>
<p>Like our page for new puzzle packs, hints and the odd coin giveaway.</p>
<p><a href="https://www.facebook.com/">Go to the Glimmerlo fan page</a></p>
</body>
</html>
