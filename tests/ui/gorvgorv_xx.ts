<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<!-- A language the program is never built with: the test drops its .qm into
     the player's data folder and finds it listed, stored and spoken. -->
<TS version="2.1" language="xx">
<context>
    <name>Language</name>
    <message>
        <source>日本語</source>
        <translation>Xxlang</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>ｵﾌﾟｼｮﾝ</source>
        <translation>Xptions</translation>
    </message>
</context>
<context>
    <name>CommandLine</name>
    <message>
        <source>gorvgorv: 書き込みエラーです（標準出力）
</source>
        <translation>gorvgorv: xx write error (stdout)
</translation>
    </message>
</context>
</TS>
