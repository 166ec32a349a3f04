// Run by tools/tiled/make_fixtures.sh inside Tiled's window, once the
// session has opened the project (so class properties keep their members):
// saves every variant map of @SCENES@ as TMX, and some as JSON too, then
// writes @SCENES@/done (empty, or the problems).
var started = false;
tiled.assetOpened.connect(function () {
  if (started) return;
  started = true;
  var scenes = "@SCENES@";
  var problems = [];
  var variants = ["csv", "base64", "zlib", "gzip", "zstd", "embedded", "infinite"];
  var asJson = {csv: true, zlib: true, embedded: true, infinite: true};
  ["Sandbox", "Props"].forEach(function (map) {
    variants.forEach(function (v) {
      var from = scenes + "/" + map + "." + v + ".in.tmx";
      var asset = tiled.open(from);
      if (!asset) {
        problems.push("cannot open " + from);
        return;
      }
      var err = tiled.mapFormat("tmx").write(asset, scenes + "/" + map + "." + v + ".tmx");
      if (err) problems.push(from + " as TMX: " + err);
      if (asJson[v]) {
        err = tiled.mapFormat("json").write(asset, scenes + "/" + map + "." + v + ".tmj");
        if (err) problems.push(from + " as JSON: " + err);
      }
      tiled.close(asset);
    });
  });
  var done = new TextFile(scenes + "/done", TextFile.WriteOnly);
  done.write(problems.join("\n"));
  done.commit();
});
