<?php

declare(strict_types=1);

namespace Velmora\Console\Report;

// Runs one of the project's programs: an argument array (no shell), input on stdin, a time
// limit, and a checked exit status. Output and errors are collected as they come, so neither
// pipe can fill up and stop the program.
final class Tool
{
    public function __construct(private readonly string $program, private readonly float $seconds = 60.0)
    {
    }

    /** @return string the program's standard output */
    public function run(array $arguments, string $input = ''): string
    {
        if (!is_executable($this->program)) {
            throw new \RuntimeException("the program {$this->program} is missing");
        }
        $env = ['QT_QPA_PLATFORM' => 'offscreen', 'PATH' => '/usr/bin:/bin', 'HOME' => sys_get_temp_dir()];
        $process = proc_open(array_merge([$this->program], $arguments),
            [0 => ['pipe', 'r'], 1 => ['pipe', 'w'], 2 => ['pipe', 'w']], $pipes, null, $env);
        if (!is_resource($process)) {
            throw new \RuntimeException("cannot start {$this->program}");
        }
        fwrite($pipes[0], $input);
        fclose($pipes[0]);
        stream_set_blocking($pipes[1], false);
        stream_set_blocking($pipes[2], false);
        $out = '';
        $err = '';
        $deadline = microtime(true) + $this->seconds;
        while (true) {
            $read = [$pipes[1], $pipes[2]];
            $write = null;
            $except = null;
            if (stream_select($read, $write, $except, 0, 200000) > 0) {
                $out .= (string)stream_get_contents($pipes[1]);
                $err .= (string)stream_get_contents($pipes[2]);
            }
            if (feof($pipes[1]) && feof($pipes[2])) {
                break;
            }
            if (microtime(true) > $deadline) {
                proc_terminate($process, 9);
                proc_close($process);
                throw new \RuntimeException(basename($this->program) . ' took too long');
            }
        }
        fclose($pipes[1]);
        fclose($pipes[2]);
        $status = proc_close($process);
        if ($status !== 0) {
            throw new \RuntimeException(basename($this->program) . " failed ($status): " . trim($err));
        }
        return $out;
    }
}
