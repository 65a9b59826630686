<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ja">
<context>
    <name>VeskHelp</name>
    <message>
        <source>ﾍﾙﾌﾟﾌｧｲﾙ %1 を開けません。
%2</source>
        <translation>Cannot open the help file %1.
%2</translation>
    </message>
    <message>
        <source>ﾌｧｲﾙがありません。</source>
        <translation>The file does not exist.</translation>
    </message>
    <message>
        <source>ﾌｧｲﾙを読み込めません。</source>
        <translation>The file cannot be read.</translation>
    </message>
    <message>
        <source>ﾍﾙﾌﾟﾌｧｲﾙではありません。</source>
        <translation>This is not a help file.</translation>
    </message>
    <message>
        <source>ﾍﾙﾌﾟの索引を作成できません。</source>
        <translation>Cannot create the help index.</translation>
    </message>
    <message>
        <source>目次(&amp;C)</source>
        <translation>&amp;Contents</translation>
    </message>
    <message>
        <source>ｷｰﾜｰﾄﾞ(&amp;K)</source>
        <translation>&amp;Index</translation>
    </message>
    <message>
        <source>検索(&amp;S)</source>
        <translation>&amp;Search</translation>
    </message>
    <message>
        <source>ﾍﾟｰｼﾞ</source>
        <translation>Page</translation>
    </message>
    <message>
        <source>戻る(&amp;B)</source>
        <translation>&amp;Back</translation>
    </message>
    <message>
        <source>進む(&amp;F)</source>
        <translation>&amp;Forward</translation>
    </message>
    <message>
        <source>調べたい言葉の最初の数文字を入力してください(&amp;1)</source>
        <translation>&amp;Type the first few letters of the word you are looking for</translation>
    </message>
    <message>
        <source>表示(&amp;D)</source>
        <translation>&amp;Display</translation>
    </message>
</context>
</TS>
