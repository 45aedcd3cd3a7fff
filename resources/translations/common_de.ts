<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de" sourcelanguage="en">
<context>
    <name>Art</name>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>DVD to PSP movie ripper</source>
        <translation>DVD-Ripper für PSP-Filme</translation>
    </message>
    <message>
        <source>PREVIEW</source>
        <translation>VORSCHAU</translation>
    </message>
    <message>
        <source>OUTPUT SETTINGS</source>
        <translation>AUSGABE-EINSTELLUNGEN</translation>
    </message>
    <message>
        <source>Open a disc to begin</source>
        <translation>Zuerst eine DVD öffnen</translation>
    </message>
    <message>
        <source>Add a video to begin</source>
        <translation>Zum Beginnen ein Video hinzufügen</translation>
    </message>
    <message>
        <source>video converter for portable players</source>
        <translation>Videokonverter für mobile Player</translation>
    </message>
    <message>
        <source>Starting…</source>
        <translation>Startet…</translation>
    </message>
</context>
<context>
    <name>CLinkStatic</name>
    <message>
        <source>Unable to open hyperlink:</source>
        <translation>Der Link lässt sich nicht öffnen:</translation>
    </message>
    <message>
        <source>The operating system is out
of memory or resources.</source>
        <translation>Dem Betriebssystem fehlt
Speicher oder andere Mittel.</translation>
    </message>
    <message>
        <source>The specified file was not found.</source>
        <translation>Die angegebene Datei wurde nicht gefunden.</translation>
    </message>
    <message>
        <source>The specified path was not found.</source>
        <translation>Der angegebene Pfad wurde nicht gefunden.</translation>
    </message>
    <message>
        <source>The operating system denied
access to the specified file.</source>
        <translation>Das Betriebssystem verweigert
den Zugriff auf die angegebene Datei.</translation>
    </message>
    <message>
        <source>There was not enough memory to complete the operation.</source>
        <translation>Für diesen Vorgang reicht der Speicher nicht.</translation>
    </message>
    <message>
        <source>The .EXE file is invalid
(non-Win32 .EXE or error in .EXE image).</source>
        <translation>Die Programmdatei ist ungültig
(falsches Format oder beschädigt).</translation>
    </message>
    <message>
        <source>A sharing violation occurred. </source>
        <translation>Die Datei ist von einem anderen Programm gesperrt. </translation>
    </message>
    <message>
        <source>The filename association is
incomplete or invalid.</source>
        <translation>Die Zuordnung des Dateityps ist
unvollständig oder ungültig.</translation>
    </message>
    <message>
        <source>The DDE transaction could not
be completed because the request timed out.</source>
        <translation>Der Programmaufruf wurde nicht
abgeschlossen: Zeitüberschreitung.</translation>
    </message>
    <message>
        <source>The DDE transaction failed.</source>
        <translation>Der Programmaufruf ist fehlgeschlagen.</translation>
    </message>
    <message>
        <source>The DDE transaction could not
be completed because other DDE transactions
were being processed.</source>
        <translation>Der Programmaufruf wurde nicht
abgeschlossen, weil andere Aufrufe
noch bearbeitet wurden.</translation>
    </message>
    <message>
        <source>There is no application associated
with the given filename extension.</source>
        <translation>Mit dieser Dateiendung ist
kein Programm verknüpft.</translation>
    </message>
    <message>
        <source>The specified dynamic-link library was not found.</source>
        <translation>Die angegebene Programmbibliothek wurde nicht gefunden.</translation>
    </message>
    <message>
        <source>Unknown Error (%1) occurred.</source>
        <translation>Unbekannter Fehler (%1).</translation>
    </message>
</context>
<context>
    <name>CMessageBoxDlg</name>
    <message>
        <source>Query</source>
        <translation>Rückfrage</translation>
    </message>
    <message>
        <source>Successful</source>
        <translation>Erfolgreich</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Fehler</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Warnung</translation>
    </message>
    <message>
        <source>Question</source>
        <translation>Frage</translation>
    </message>
    <message>
        <source>Information</source>
        <translation>Information</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>Ja</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>No</source>
        <translation>Nein</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
</context>
<context>
    <name>CTitleCheckList</name>
    <message>
        <source>Episode</source>
        <translation>Episode</translation>
    </message>
    <message>
        <source>Scene Spot</source>
        <translation>Abschnitt</translation>
    </message>
    <message>
        <source>Audio Track</source>
        <translation>Tonspur</translation>
    </message>
    <message>
        <source>Subtitle</source>
        <translation>Untertitel</translation>
    </message>
</context>
<context>
    <name>ConversionEndText</name>
    <message>
        <source>Conversion stopped</source>
        <translation>Konvertierung angehalten</translation>
    </message>
    <message>
        <source>Conversion finished with failures</source>
        <translation>Konvertierung mit Fehlern beendet</translation>
    </message>
    <message>
        <source>Conversion finished</source>
        <translation>Konvertierung abgeschlossen</translation>
    </message>
    <message>
        <source>%d file converted</source>
        <translation>%d Datei konvertiert</translation>
    </message>
    <message>
        <source>%d files converted</source>
        <translation>%d Dateien konvertiert</translation>
    </message>
    <message>
        <source>, %d failed</source>
        <translation>, %d fehlgeschlagen</translation>
    </message>
    <message>
        <source>. The files are in %s</source>
        <translation>. Die Dateien liegen in %s</translation>
    </message>
</context>
<context>
    <name>NotifyWhenInactive</name>
    <message>
        <source>Show</source>
        <translation>Anzeigen</translation>
    </message>
</context>
<context>
    <name>OpenHelpPage</name>
    <message>
        <source>Unable to open the help page:</source>
        <translation>Die Hilfeseite lässt sich nicht öffnen:</translation>
    </message>
</context>
<context>
    <name>SafeFileOps</name>
    <message>
        <source>The file became shorter while it was copied</source>
        <translation>Die Datei wurde während des Kopierens kürzer</translation>
    </message>
    <message>
        <source>Cancelled</source>
        <translation>Abgebrochen</translation>
    </message>
    <message>
        <source>Not a regular file</source>
        <translation>Keine reguläre Datei</translation>
    </message>
    <message>
        <source>It is a folder</source>
        <translation>Es ist ein Ordner</translation>
    </message>
</context>
<context>
    <name>SkinAccessibility</name>
    <message>
        <source>%1 to %2</source>
        <translation>%1 bis %2</translation>
    </message>
    <message>
        <source>Position</source>
        <translation>Position</translation>
    </message>
    <message>
        <source>Range</source>
        <translation>Bereich</translation>
    </message>
    <message>
        <source>Progress</source>
        <translation>Fortschritt</translation>
    </message>
    <message>
        <source>Vertical scroll bar</source>
        <translation>Vertikale Bildlaufleiste</translation>
    </message>
    <message>
        <source>Horizontal scroll bar</source>
        <translation>Horizontale Bildlaufleiste</translation>
    </message>
    <message>
        <source>Column titles</source>
        <translation>Spaltentitel</translation>
    </message>
</context>
<context>
    <name>SmallFile</name>
    <message>
        <source>not a regular file</source>
        <translation>keine reguläre Datei</translation>
    </message>
    <message>
        <source>larger than %s</source>
        <translation>größer als %s</translation>
    </message>
    <message>
        <source>the file became shorter while it was read</source>
        <translation>die Datei wurde beim Lesen kürzer</translation>
    </message>
</context>
</TS>
