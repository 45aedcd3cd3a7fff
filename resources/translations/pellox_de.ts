<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de" sourcelanguage="en">
<context>
    <name>CConverterDlg</name>
    <message>
        <source>Output Setting</source>
        <translation>Ausgabe</translation>
    </message>
    <message>
        <source>Output Directory:</source>
        <translation>Zielordner:</translation>
    </message>
    <message>
        <source>Automatically Shut Down the computer when converting finished</source>
        <translation>Computer nach dem Konvertieren automatisch ausschalten</translation>
    </message>
    <message>
        <source>Add a video to converting task</source>
        <translation>Video zur Konvertierung hinzufügen</translation>
    </message>
    <message>
        <source>Remove selected video</source>
        <translation>Gewähltes Video entfernen</translation>
    </message>
    <message>
        <source>Remove all videos</source>
        <translation>Alle Videos entfernen</translation>
    </message>
    <message>
        <source>Contents</source>
        <translation>Hilfe</translation>
    </message>
    <message>
        <source>Preview selected videos</source>
        <translation>Vorschau des gewählten Videos</translation>
    </message>
    <message>
        <source>Stop preview</source>
        <translation>Vorschau anhalten</translation>
    </message>
    <message>
        <source>Start Converting</source>
        <translation>Konvertierung starten</translation>
    </message>
    <message>
        <source>Stop Converting</source>
        <translation>Konvertierung anhalten</translation>
    </message>
    <message>
        <source>Select the output directory</source>
        <translation>Zielordner wählen</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>Minimise</source>
        <translation>Minimieren</translation>
    </message>
    <message>
        <source>Preview</source>
        <translation>Vorschau</translation>
    </message>
    <message>
        <source>Videos to convert</source>
        <translation>Zu konvertierende Videos</translation>
    </message>
</context>
<context>
    <name>CDeviceBar</name>
    <message>
        <source>Devices</source>
        <translation>Geräte</translation>
    </message>
</context>
<context>
    <name>CDevicePanel</name>
    <message>
        <source>Select 3GP Type:</source>
        <translation>3GP-Typ:</translation>
    </message>
    <message>
        <source>Select Profile:</source>
        <translation>Profil:</translation>
    </message>
    <message>
        <source>Profile setting</source>
        <translation>Einstellung</translation>
    </message>
</context>
<context>
    <name>CIniReader</name>
    <message>
        <source>The profile file %s is refused: %s.</source>
        <translation>Die Profildatei %s wird abgelehnt: %s.</translation>
    </message>
    <message>
        <source>The profile &quot;%s&quot; is refused: line %d of %s is longer than %d characters.</source>
        <translation>Das Profil &quot;%s&quot; wird abgelehnt: Zeile %d von %s ist länger als %d Zeichen.</translation>
    </message>
</context>
<context>
    <name>CSourcePanel</name>
    <message>
        <source>Source</source>
        <translation>Quelle</translation>
    </message>
    <message>
        <source>Begin Time</source>
        <translation>Beginn</translation>
    </message>
    <message>
        <source>End Time</source>
        <translation>Ende</translation>
    </message>
    <message>
        <source>Output</source>
        <translation>Ausgabe</translation>
    </message>
    <message>
        <source>Progress</source>
        <translation>Fortschritt</translation>
    </message>
    <message>
        <source>Converting now, are you sure to cancel?</source>
        <translation>Es wird gerade konvertiert. Wirklich abbrechen?</translation>
    </message>
    <message>
        <source>Copy reason</source>
        <translation>Grund kopieren</translation>
    </message>
    <message>
        <source>%1 - converting %2 of %3</source>
        <translation>%1 - konvertiere %2 von %3</translation>
    </message>
    <message>
        <source>Your computer cannot shutdown</source>
        <translation>Der Computer lässt sich nicht ausschalten</translation>
    </message>
</context>
<context>
    <name>CVideoView</name>
    <message>
        <source>Preview</source>
        <translation>Vorschau</translation>
    </message>
</context>
<context>
    <name>ConversionQueue</name>
    <message>
        <source>cannot read the source file: %s</source>
        <translation>die Quelldatei kann nicht gelesen werden: %s</translation>
    </message>
    <message>
        <source>the source is not a file</source>
        <translation>die Quelle ist keine Datei</translation>
    </message>
    <message>
        <source>the first pass could not read the source</source>
        <translation>der erste Durchgang konnte die Quelle nicht lesen</translation>
    </message>
    <message>
        <source>Please set the output directory firstly</source>
        <translation>Bitte wählen Sie zuerst den Zielordner</translation>
    </message>
    <message>
        <source>  Converting Finished  </source>
        <translation>  Konvertierung abgeschlossen  </translation>
    </message>
    <message>
        <source>  Converting stopped: %d of %d files finished  </source>
        <translation>  Konvertierung angehalten: %d von %d Dateien fertig  </translation>
    </message>
    <message>
        <source>The range of %s is empty: its Begin Time and End Time are the same.
Widen it with the slider, or untick the file.</source>
        <translation>Der Bereich von %s ist leer: Beginn und Ende sind gleich.
Erweitern Sie ihn mit dem Schieberegler oder wählen Sie die Datei ab.</translation>
    </message>
    <message>
        <source>has no picture: a movie needs one</source>
        <translation>hat kein Bild, ein Film braucht eines</translation>
    </message>
    <message>
        <source>Converting finished, but some files could not be converted: the Progress column says why.</source>
        <translation>Konvertierung beendet, aber einige Dateien ließen sich nicht konvertieren: die Spalte Fortschritt nennt den Grund.</translation>
    </message>
    <message>
        <source>Converting finished, but some files could not be converted: the Progress column says why.
The computer was not shut down.</source>
        <translation>Konvertierung beendet, aber einige Dateien ließen sich nicht konvertieren: die Spalte Fortschritt nennt den Grund.
Der Computer wurde nicht ausgeschaltet.</translation>
    </message>
</context>
<context>
    <name>CustomSettings</name>
    <message>
        <source>Same As Input File</source>
        <translation>Wie Eingabedatei</translation>
    </message>
    <message>
        <source>Mono</source>
        <translation>Mono</translation>
    </message>
    <message>
        <source>Stereo</source>
        <translation>Stereo</translation>
    </message>
    <message>
        <source>Video Type</source>
        <translation>Videotyp</translation>
    </message>
    <message>
        <source>Video Size</source>
        <translation>Bildgröße</translation>
    </message>
    <message>
        <source>Frame Rate</source>
        <translation>Bildrate</translation>
    </message>
    <message>
        <source>Video Quality</source>
        <translation>Videorate</translation>
    </message>
    <message>
        <source>Video Aspect</source>
        <translation>Format</translation>
    </message>
    <message>
        <source>Channels</source>
        <translation>Kanäle</translation>
    </message>
    <message>
        <source>Audio Quality</source>
        <translation>Audiorate</translation>
    </message>
    <message>
        <source>Sample Rate</source>
        <translation>Abtastrate</translation>
    </message>
    <message>
        <source>Volume</source>
        <translation>Lautstärke</translation>
    </message>
</context>
<context>
    <name>DeviceLimits</name>
    <message>
        <source>%.2f pictures per second, more than the device plays (%.0f)</source>
        <translation>%.2f Bilder pro Sekunde, mehr als das Gerät abspielt (%.0f)</translation>
    </message>
    <message>
        <source>pictures of %dx%d, larger than the device plays (%dx%d)</source>
        <translation>Bilder von %dx%d, größer als das Gerät abspielt (%dx%d)</translation>
    </message>
    <message>
        <source>pictures coded as %s, which the device does not play</source>
        <translation>Bilder im Format %s, das das Gerät nicht abspielt</translation>
    </message>
    <message>
        <source>no sound track, which the device needs</source>
        <translation>keine Tonspur, die das Gerät aber braucht</translation>
    </message>
    <message>
        <source>%s sound, which the device does not play</source>
        <translation>Ton im Format %s, das das Gerät nicht abspielt</translation>
    </message>
</context>
<context>
    <name>DevicePipelines</name>
    <message>
        <source>no profiles in %s</source>
        <translation>keine Profile in %s</translation>
    </message>
    <message>
        <source>no profile is selected</source>
        <translation>kein Profil gewählt</translation>
    </message>
    <message>
        <source>the selected profile is no longer in the profile file</source>
        <translation>das gewählte Profil steht nicht mehr in der Profildatei</translation>
    </message>
    <message>
        <source>no free name for the output in %s</source>
        <translation>kein freier Name für die Ausgabe in %s</translation>
    </message>
    <message>
        <source>%s wrote no %s</source>
        <translation>%s hat keine Datei %s geschrieben</translation>
    </message>
    <message>
        <source>%s wrote an empty %s</source>
        <translation>%s hat eine leere Datei %s geschrieben</translation>
    </message>
    <message>
        <source>%s does not suit the device: %s</source>
        <translation>%s passt nicht zum Gerät: %s</translation>
    </message>
    <message>
        <source>the profile&apos;s commands made no %s</source>
        <translation>die Befehle des Profils haben keine Datei %s erzeugt</translation>
    </message>
</context>
<context>
    <name>DeviceTable</name>
    <message>
        <source>Cell Phone 3GP  files (3GP + AMR)</source>
        <translation>Handy: 3GP-Dateien (3GP + AMR)</translation>
    </message>
    <message>
        <source>Cell Phone 3GP  files (3GP + AAC)</source>
        <translation>Handy: 3GP-Dateien (3GP + AAC)</translation>
    </message>
    <message>
        <source>Cell Phone 3GP2 files (3GP2 + AAC)</source>
        <translation>Handy: 3GP2-Dateien (3GP2 + AAC)</translation>
    </message>
</context>
<context>
    <name>LoadConverterSkin</name>
    <message>
        <source>Cannot load %1</source>
        <translation>%1 kann nicht geladen werden</translation>
    </message>
    <message>
        <source>Cannot load %1 (%2)</source>
        <translation>%1 kann nicht geladen werden (%2)</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Fehler</translation>
    </message>
    <message>
        <source>Cannot initialise Ostrova skin, Ostrova will restart with original theme</source>
        <translation>Die Oberfläche von Ostrova lässt sich nicht laden, Ostrova startet mit der ursprünglichen Oberfläche</translation>
    </message>
</context>
<context>
    <name>ProcessRunner</name>
    <message>
        <source>the step</source>
        <translation>der Schritt</translation>
    </message>
    <message>
        <source>the profile gives no command for a step</source>
        <translation>das Profil nennt für einen Schritt keinen Befehl</translation>
    </message>
    <message>
        <source>cannot start %s: %s</source>
        <translation>%s kann nicht gestartet werden: %s</translation>
    </message>
    <message>
        <source>%s was stopped</source>
        <translation>%s wurde angehalten</translation>
    </message>
    <message>
        <source>%s was ended by signal %d</source>
        <translation>%s wurde durch Signal %d beendet</translation>
    </message>
    <message>
        <source>%s failed (exit status %d)</source>
        <translation>%s ist fehlgeschlagen (Rückgabewert %d)</translation>
    </message>
</context>
<context>
    <name>ProgressText</name>
    <message>
        <source>%02lld:%02lld:%02lld    %.02fMB    %.02fFrames/s      %%%d </source>
        <translation>%02lld:%02lld:%02lld    %.02fMB    %.02fBilder/s      %%%d </translation>
    </message>
    <message>
        <source> %.2f%%    Remain Time:%s</source>
        <translation> %.2f%%    Restzeit:%s</translation>
    </message>
    <message>
        <source> Finished </source>
        <translation> Fertig </translation>
    </message>
    <message>
        <source>Exporting</source>
        <translation>Exportiere</translation>
    </message>
    <message>
        <source>Changeing</source>
        <translation>Wandle um</translation>
    </message>
    <message>
        <source>Muxing to PMP files</source>
        <translation>Schreibe PMP-Dateien</translation>
    </message>
    <message>
        <source>Canceled</source>
        <translation>Abgebrochen</translation>
    </message>
    <message>
        <source>Failed</source>
        <translation>Fehlgeschlagen</translation>
    </message>
</context>
<context>
    <name>SourceList</name>
    <message>
        <source>Support Video Files</source>
        <translation>Unterstützte Videodateien</translation>
    </message>
    <message>
        <source>RealMedia Files</source>
        <translation>RealMedia-Dateien</translation>
    </message>
    <message>
        <source>AVI Files</source>
        <translation>AVI-Dateien</translation>
    </message>
    <message>
        <source>Mpeg files</source>
        <translation>MPEG-Dateien</translation>
    </message>
    <message>
        <source>Windows Media files</source>
        <translation>Windows-Media-Dateien</translation>
    </message>
    <message>
        <source>Quick Time Files</source>
        <translation>QuickTime-Dateien</translation>
    </message>
    <message>
        <source>Flash Video Files</source>
        <translation>Flash-Video-Dateien</translation>
    </message>
    <message>
        <source>3GP Files</source>
        <translation>3GP-Dateien</translation>
    </message>
    <message>
        <source>MP4 Files</source>
        <translation>MP4-Dateien</translation>
    </message>
    <message>
        <source>Matroska and WebM Files</source>
        <translation>Matroska- und WebM-Dateien</translation>
    </message>
    <message>
        <source>MPEG Transport Streams</source>
        <translation>MPEG-Transportströme</translation>
    </message>
    <message>
        <source>a conversion is running</source>
        <translation>eine Konvertierung läuft</translation>
    </message>
    <message>
        <source>the file cannot be read</source>
        <translation>die Datei kann nicht gelesen werden</translation>
    </message>
    <message>
        <source>&quot;%s&quot; was not added: %s</source>
        <translation>&quot;%s&quot; wurde nicht hinzugefügt: %s</translation>
    </message>
    <message>
        <source>All files (*)</source>
        <translation>Alle Dateien (*)</translation>
    </message>
</context>
</TS>
