<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ja">
<context>
    <name>AlarmController</name>
    <message>
        <source>ｱﾗｰﾑ時刻が設定されていません。</source>
        <translation>No alarm time is set.</translation>
    </message>
</context>
<context>
    <name>AlarmTab</name>
    <message>
        <source>ｱﾗｰﾑ</source>
        <translation>Alarm</translation>
    </message>
    <message>
        <source>ｱﾗｰﾑﾊﾟﾈﾙを表示する</source>
        <translation>Show the alarm panel</translation>
    </message>
    <message>
        <source>鳴らし方</source>
        <translation>Ringing</translation>
    </message>
    <message>
        <source>一度だけ鳴らす</source>
        <translation>Ring once</translation>
    </message>
    <message>
        <source>連続して鳴らす</source>
        <translation>Ring repeatedly</translation>
    </message>
    <message>
        <source>間隔(&amp;I)：</source>
        <translation>&amp;Interval:</translation>
    </message>
    <message>
        <source>秒(1～60)</source>
        <translation>s (1–60)</translation>
    </message>
    <message>
        <source>WAVﾌｧｲﾙ名：</source>
        <translation>WAV file:</translation>
    </message>
    <message>
        <source>参照(&amp;F)</source>
        <translation>&amp;Browse...</translation>
    </message>
    <message>
        <source>ﾃｽﾄ(&amp;T)</source>
        <translation>&amp;Test</translation>
    </message>
    <message>
        <source>ﾃｽﾄ中止(&amp;T)</source>
        <translation>S&amp;top test</translation>
    </message>
</context>
<context>
    <name>ColorChooser</name>
    <message>
        <source>色の設定</source>
        <translation>Colors</translation>
    </message>
</context>
<context>
    <name>DateTab</name>
    <message>
        <source>日付</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>日付ﾊﾟﾈﾙを表示する</source>
        <translation>Show the date panel</translation>
    </message>
    <message>
        <source>表示方法</source>
        <translation>Display</translation>
    </message>
    <message>
        <source>曜日を英語で表示する</source>
        <translation>Weekday in English</translation>
    </message>
    <message>
        <source>曜日を日本語で表示する</source>
        <translation>Weekday in Japanese</translation>
    </message>
</context>
<context>
    <name>ExitTab</name>
    <message>
        <source>Windows終了</source>
        <translation>Shut down</translation>
    </message>
    <message>
        <source>Windows終了ﾎﾞﾀﾝを表示する</source>
        <translation>Show the Exit button</translation>
    </message>
</context>
<context>
    <name>FontChooser</name>
    <message>
        <source>ﾌｫﾝﾄ</source>
        <translation>Font</translation>
    </message>
    <message>
        <source>ｷｬﾝｾﾙ</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>ﾌｫﾝﾄ名：</source>
        <translation>Font name:</translation>
    </message>
    <message>
        <source>ｽﾀｲﾙ：</source>
        <translation>Style:</translation>
    </message>
    <message>
        <source>ｻｲｽﾞ：</source>
        <translation>Size:</translation>
    </message>
</context>
<context>
    <name>GeneralTab</name>
    <message>
        <source>すべてのﾋﾟｸﾁｬﾌｧｲﾙ</source>
        <translation>All pictures</translation>
    </message>
    <message>
        <source>ﾋﾞｯﾄﾏｯﾌﾟ(*.bmp)</source>
        <translation>Bitmaps (*.bmp)</translation>
    </message>
    <message>
        <source>GIFｲﾒｰｼﾞ(*.gif)</source>
        <translation>GIF images (*.gif)</translation>
    </message>
    <message>
        <source>JPEGｲﾒｰｼﾞ(*.jpg,*.jpeg)</source>
        <translation>JPEG images (*.jpg,*.jpeg)</translation>
    </message>
    <message>
        <source>ﾒﾀﾌｧｲﾙ(*.wmf,*.emf)</source>
        <translation>Metafiles (*.wmf,*.emf)</translation>
    </message>
    <message>
        <source>ｱｲｺﾝ(*.ico,*.cur)</source>
        <translation>Icons (*.ico,*.cur)</translation>
    </message>
    <message>
        <source>すべてのﾌｧｲﾙ(*.*)</source>
        <translation>All files (*.*)</translation>
    </message>
    <message>
        <source>全体</source>
        <translation>General</translation>
    </message>
    <message>
        <source>ﾌｫﾝﾄ</source>
        <translation>Font</translation>
    </message>
    <message>
        <source>ﾌｫﾝﾄ名：</source>
        <translation>Name:</translation>
    </message>
    <message>
        <source>ﾌｫﾝﾄ変更(&amp;C)...</source>
        <translation>&amp;Change font...</translation>
    </message>
    <message>
        <source>  ｻｲｽﾞ：</source>
        <translation>Size:</translation>
    </message>
    <message>
        <source>3D表示</source>
        <translation>3D text</translation>
    </message>
    <message>
        <source>ｶﾗｰ：</source>
        <translation>Color:</translation>
    </message>
    <message>
        <source>ﾌｫﾝﾄ色変更(&amp;R)...</source>
        <translation>Colo&amp;r...</translation>
    </message>
    <message>
        <source>背景</source>
        <translation>Background</translation>
    </message>
    <message>
        <source>背景色変更(&amp;G)...</source>
        <translation>Chan&amp;ge...</translation>
    </message>
    <message>
        <source>ｲﾒｰｼﾞ：</source>
        <translation>Image:</translation>
    </message>
    <message>
        <source>参照(&amp;S)...</source>
        <translation>Brow&amp;se...</translation>
    </message>
    <message>
        <source>ﾌｧｲﾙを開く</source>
        <translation>Open file</translation>
    </message>
</context>
<context>
    <name>IconTab</name>
    <message>
        <source>ｱｲｺﾝ</source>
        <translation>Icons</translation>
    </message>
    <message>
        <source>ﾎﾞﾀﾝ</source>
        <translation>Buttons</translation>
    </message>
    <message>
        <source>平面</source>
        <translation>Flat</translation>
    </message>
    <message>
        <source>ｱｸﾃｨﾌﾞ</source>
        <translation>Active</translation>
    </message>
    <message>
        <source>背景の透過</source>
        <translation>Transparent icon background</translation>
    </message>
    <message>
        <source>行わない</source>
        <translation>Off</translation>
    </message>
    <message>
        <source>行う (High Color以上のマシンのみ)</source>
        <translation>On (High Color or better only)</translation>
    </message>
    <message>
        <source>ﾍﾙﾌﾟﾁｯﾌﾟの表示</source>
        <translation>Show tooltips</translation>
    </message>
    <message>
        <source>常に前面に表示する</source>
        <translation>Always on top</translation>
    </message>
    <message>
        <source>この設定は、次回Veskを起動時に有効になります。</source>
        <translation>This setting takes effect the next time Vesk starts.</translation>
    </message>
</context>
<context>
    <name>LauncherGrid</name>
    <message>
        <source>インデックスが有効範囲にありません。</source>
        <translation>The index is out of range.</translation>
    </message>
    <message>
        <source>プログラムが起動できません。</source>
        <translation>Cannot start the program.</translation>
    </message>
</context>
<context>
    <name>LockFailure</name>
    <message>
        <source>(ﾗﾝﾀｲﾑﾌｫﾙﾀﾞがありません)</source>
        <translation>(no runtime folder)</translation>
    </message>
    <message>
        <source>ﾛｯｸﾌｧｲﾙを作成できないため、%1を起動できません。
%2: %3</source>
        <translation>%1 cannot start because it cannot create its lock file.
%2: %3</translation>
    </message>
</context>
<context>
    <name>MemoryTab</name>
    <message>
        <source>ﾒﾓﾘｰ</source>
        <translation>Memory</translation>
    </message>
    <message>
        <source>ﾒﾓﾘｰﾊﾟﾈﾙを表示する</source>
        <translation>Show the memory panel</translation>
    </message>
    <message>
        <source>表示対象</source>
        <translation>Memory shown</translation>
    </message>
    <message>
        <source>物理ﾒﾓﾘ</source>
        <translation>Physical RAM</translation>
    </message>
    <message>
        <source>ﾍﾟｰｼﾞﾝｸﾞﾌｧｲﾙ</source>
        <translation>Paging file</translation>
    </message>
    <message>
        <source>物理ﾒﾓﾘ/ﾍﾟｰｼﾞﾝｸﾞﾌｧｲﾙ</source>
        <translation>Physical RAM/paging file</translation>
    </message>
    <message>
        <source>表示方法</source>
        <translation>Display</translation>
    </message>
    <message>
        <source>バイト数で表示する</source>
        <translation>Show in bytes</translation>
    </message>
    <message>
        <source>%で表示する</source>
        <translation>Show in %</translation>
    </message>
</context>
<context>
    <name>MoveLink</name>
    <message>
        <source>プログラムが起動できません。</source>
        <translation>Cannot start the program.</translation>
    </message>
    <message>
        <source>ｾｯｼｮﾝﾊﾞｽに接続できないため、ｱﾌﾟﾘｹｰｼｮﾝ登録移動での変更はVeskを再起動するまで反映されません。</source>
        <translation>Cannot connect to the session bus, so changes made in Move entries will not show until Vesk is restarted.</translation>
    </message>
</context>
<context>
    <name>OptionsMenu</name>
    <message>
        <source>ﾎﾟｯﾌﾟｱｯﾌﾟ(&amp;P)</source>
        <translation>&amp;Popup</translation>
    </message>
    <message>
        <source>ﾕｰｻﾞｰ設定(&amp;S)...</source>
        <translation>&amp;Settings...</translation>
    </message>
    <message>
        <source>ｱﾌﾟﾘｹｰｼｮﾝ登録移動(&amp;M)</source>
        <translation>&amp;Move entries</translation>
    </message>
    <message>
        <source>ﾍﾙﾌﾟ目次(&amp;H)</source>
        <translation>&amp;Help contents</translation>
    </message>
    <message>
        <source>ﾊﾞｰｼﾞｮﾝ情報(&amp;A)...</source>
        <translation>&amp;About Vesk...</translation>
    </message>
    <message>
        <source>Veskの終了(&amp;X)</source>
        <translation>E&amp;xit Vesk</translation>
    </message>
</context>
<context>
    <name>PageTab</name>
    <message>
        <source>(なし)</source>
        <translation>(none)</translation>
    </message>
    <message>
        <source>ﾍﾟｰｼﾞ</source>
        <translation>Pages</translation>
    </message>
    <message>
        <source>ﾎﾞﾀﾝ数：</source>
        <translation>Pages:</translation>
    </message>
    <message>
        <source>ﾀｲﾄﾙ：</source>
        <translation>Title:</translation>
    </message>
    <message>
        <source>&lt;&lt; 登録(&amp;R)</source>
        <translation>&lt;&lt; &amp;Set</translation>
    </message>
    <message>
        <source>ﾎﾞﾀﾝ</source>
        <translation>Buttons</translation>
    </message>
    <message>
        <source>平面</source>
        <translation>Flat</translation>
    </message>
    <message>
        <source>ｱｸﾃｨﾌﾞ</source>
        <translation>Active</translation>
    </message>
    <message>
        <source>ﾍﾙﾌﾟﾁｯﾌﾟの表示</source>
        <translation>Show tooltips</translation>
    </message>
    <message>
        <source>ﾍﾟｰｼﾞを高速に切りかえる</source>
        <translation>Switch pages fast</translation>
    </message>
</context>
<context>
    <name>PanelStack</name>
    <message>
        <source>この環境ではﾘｿｰｽﾊﾟﾈﾙは使用できません。</source>
        <translation>The resource panel is not available on this system.</translation>
    </message>
</context>
<context>
    <name>RegistryFailure</name>
    <message>
        <source>ﾚｼﾞｽﾄﾘのｱｸｾｽに失敗しました。</source>
        <translation>Could not access the registry.</translation>
    </message>
</context>
<context>
    <name>ResourceTab</name>
    <message>
        <source>ﾘｿｰｽ</source>
        <translation>Resources</translation>
    </message>
    <message>
        <source>ﾘｿｰｽﾊﾟﾈﾙを表示する</source>
        <translation>Show the resource panel</translation>
    </message>
    <message>
        <source>色の設定</source>
        <translation>Colors</translation>
    </message>
    <message>
        <source>緑色表示：</source>
        <translation>Green:</translation>
    </message>
    <message>
        <source>黄色表示：</source>
        <translation>Yellow:</translation>
    </message>
    <message>
        <source>赤色表示：</source>
        <translation>Red:</translation>
    </message>
    <message>
        <source>%以上</source>
        <translation>% or more</translation>
    </message>
    <message>
        <source>%未満</source>
        <translation>% or less</translation>
    </message>
    <message>
        <source>表示方法</source>
        <translation>Display</translation>
    </message>
    <message>
        <source>ｼｽﾃﾑﾘｿｰｽを表示する</source>
        <translation>System resources</translation>
    </message>
    <message>
        <source>GDI/USERﾘｿｰｽを表示する</source>
        <translation>GDI/USER resources</translation>
    </message>
</context>
<context>
    <name>SoundFileBox</name>
    <message>
        <source>ｻｳﾝﾄﾞﾌｧｲﾙ(*.wav)</source>
        <translation>Sound files (*.wav)</translation>
    </message>
    <message>
        <source>ﾌｧｲﾙを開く</source>
        <translation>Open file</translation>
    </message>
</context>
<context>
    <name>TimeTab</name>
    <message>
        <source>時刻</source>
        <translation>Time</translation>
    </message>
    <message>
        <source>時刻ﾊﾟﾈﾙを表示する</source>
        <translation>Show the time panel</translation>
    </message>
    <message>
        <source>表示方法</source>
        <translation>Display</translation>
    </message>
    <message>
        <source>12時間表示</source>
        <translation>12-hour</translation>
    </message>
    <message>
        <source>24時間表示</source>
        <translation>24-hour</translation>
    </message>
    <message>
        <source>時報</source>
        <translation>Time signal</translation>
    </message>
    <message>
        <source>時報を鳴らす</source>
        <translation>Ring hourly</translation>
    </message>
    <message>
        <source>WAVﾌｧｲﾙ名：</source>
        <translation>WAV file:</translation>
    </message>
    <message>
        <source>参照(&amp;F)</source>
        <translation>&amp;Browse...</translation>
    </message>
    <message>
        <source>ﾃｽﾄ(&amp;T)</source>
        <translation>&amp;Test</translation>
    </message>
</context>
<context>
    <name>Vesk</name>
    <message>
        <source>Veskは既に起動されています。</source>
        <translation>Vesk is already running.</translation>
    </message>
</context>
<context>
    <name>VeskMove</name>
    <message>
        <source>このﾌﾟﾛｸﾞﾗﾑはVeskのｱﾌﾟﾘｹｰｼｮﾝ登録移動ｺﾏﾝﾄﾞで起動して下さい。</source>
        <translation>Start this program with the Move entries command of Vesk.</translation>
    </message>
</context>
<context>
    <name>frmAlarm</name>
    <message>
        <source>ｷｬﾝｾﾙ</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>ｱﾗｰﾑ設定</source>
        <translation>Set alarm</translation>
    </message>
    <message>
        <source>設定時刻：</source>
        <translation>Time:</translation>
    </message>
    <message>
        <source>：</source>
        <translation>:</translation>
    </message>
</context>
<context>
    <name>frmAppSet</name>
    <message>
        <source>実行可能形式ﾌｧｲﾙ(*.exe;*.com;*.bat;*.pif)|*.EXE;*.COM;*.BAT;*.PIF|ﾃﾞｽｸﾄｯﾌﾟｴﾝﾄﾘ(*.desktop)|*.desktop|全てのﾌｧｲﾙ(*)|*</source>
        <translation>Programs (*.exe;*.com;*.bat;*.pif)|*.EXE;*.COM;*.BAT;*.PIF|Desktop entries (*.desktop)|*.desktop|All files (*)|*</translation>
    </message>
    <message>
        <source>ｱｲｺﾝﾌｧｲﾙ(*.ico;*.icl)|*.ICO;*.ICL|exeﾌｧｲﾙ(*.exe)|*.EXE|dllﾌｧｲﾙ(*.dll)|*.DLL|全てのﾌｧｲﾙ(*.*)|*.*</source>
        <translation>Icon files (*.ico;*.icl)|*.ICO;*.ICL|exe files (*.exe)|*.EXE|dll files (*.dll)|*.DLL|All files (*.*)|*.*</translation>
    </message>
    <message>
        <source>ﾌｧｲﾙを開く</source>
        <translation>Open file</translation>
    </message>
    <message>
        <source>ｱﾌﾟﾘｹｰｼｮﾝ登録設定</source>
        <translation>Entry settings</translation>
    </message>
    <message>
        <source>ｱﾌﾟﾘｹｰｼｮﾝ</source>
        <translation>Application</translation>
    </message>
    <message>
        <source>ｱｲｺﾝ</source>
        <translation>Icon</translation>
    </message>
    <message>
        <source>ﾀｲﾄﾙ(&amp;T)</source>
        <translation>&amp;Title</translation>
    </message>
    <message>
        <source>ｸﾘｱ(&amp;C)</source>
        <translation>&amp;Clear</translation>
    </message>
    <message>
        <source>ｺﾏﾝﾄﾞﾗｲﾝ(&amp;L)</source>
        <translation>Command &amp;line</translation>
    </message>
    <message>
        <source>参照(&amp;R)...</source>
        <translation>B&amp;rowse...</translation>
    </message>
    <message>
        <source>ﾊﾟｽ変更(&amp;P)...</source>
        <translation>&amp;Path...</translation>
    </message>
    <message>
        <source>起動時のﾊﾟｽ(&amp;P)</source>
        <translation>Wor&amp;king folder</translation>
    </message>
    <message>
        <source>ｱｲｺﾝﾌｧｲﾙ名(&amp;I)</source>
        <translation>&amp;Icon file</translation>
    </message>
    <message>
        <source>ｱｲｺﾝの選択(&amp;S)</source>
        <translation>&amp;Select icon</translation>
    </message>
    <message>
        <source>ｷｬﾝｾﾙ</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>更新(&amp;A)</source>
        <translation>&amp;Apply</translation>
    </message>
    <message>
        <source>1個あります</source>
        <translation>1 icon</translation>
    </message>
    <message>
        <source>ｱｲｺﾝはありません</source>
        <translation>No icons</translation>
    </message>
    <message>
        <source>個あります</source>
        <translation> icons</translation>
    </message>
    <message>
        <source>ﾊﾟｽを変更する</source>
        <translation>Change folder</translation>
    </message>
</context>
<context>
    <name>frmLoading</name>
    <message>
        <source>ﾛｰﾃﾞｨﾝｸﾞしています...</source>
        <translation>Loading...</translation>
    </message>
    <message>
        <source>初期設定をしています...</source>
        <translation>Setting up...</translation>
    </message>
</context>
<context>
    <name>frmLog</name>
    <message>
        <source>ﾃﾞﾊﾞｯｸﾞ</source>
        <translation>Debug</translation>
    </message>
    <message>
        <source>閉じる</source>
        <translation>Close</translation>
    </message>
</context>
<context>
    <name>frmMove</name>
    <message>
        <source>ｱﾌﾟﾘｹｰｼｮﾝ登録移動</source>
        <translation>Move entries</translation>
    </message>
    <message>
        <source>対象</source>
        <translation>Apply to</translation>
    </message>
    <message>
        <source>ｱｲｺﾝ</source>
        <translation>Icon</translation>
    </message>
    <message>
        <source>ﾍﾟｰｼﾞ</source>
        <translation>Page</translation>
    </message>
    <message>
        <source>移動(&amp;M)</source>
        <translation>&amp;Move</translation>
    </message>
    <message>
        <source>ｺﾋﾟｰ(&amp;C)</source>
        <translation>&amp;Copy</translation>
    </message>
    <message>
        <source>入替(&amp;E)</source>
        <translation>Sw&amp;ap</translation>
    </message>
    <message>
        <source>ｸﾘｱ(&amp;R)</source>
        <translation>Clea&amp;r</translation>
    </message>
    <message>
        <source>閉じる</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Veskに変更を知らせることができません。ここでの変更はVeskを再起動するまで反映されません。</source>
        <translation>Cannot tell Vesk about the changes. Changes made here will not show until Vesk is restarted.</translation>
    </message>
    <message>
        <source>右側のページの登録内容は全てｸﾘｱされます。<byte value="xd"/>
よろしいですか？</source>
        <translation>All entries on the right page will be cleared.<byte value="xd"/>
Are you sure?</translation>
    </message>
</context>
<context>
    <name>frmSetup</name>
    <message>
        <source>ﾕｰｻﾞｰ設定</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>ｷｬﾝｾﾙ</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>更新(&amp;A)</source>
        <translation>&amp;Apply</translation>
    </message>
</context>
<context>
    <name>frmWinExit</name>
    <message>
        <source>ｺﾝﾋﾟｭｰﾀの電源を切れる状態にする(&amp;S)</source>
        <translation>&amp;Shut down the computer</translation>
    </message>
    <message>
        <source>ｺﾝﾋﾟｭｰﾀを再起動する(&amp;R)</source>
        <translation>&amp;Restart the computer</translation>
    </message>
    <message>
        <source>ｷｬﾝｾﾙ(&amp;C)</source>
        <translation>&amp;Cancel</translation>
    </message>
    <message>
        <source>Windowsの終了</source>
        <translation>Shut down Windows</translation>
    </message>
</context>
</TS>
