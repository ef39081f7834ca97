<?php

declare(strict_types=1);

namespace Velmora\Console;

// Twig with every output escaped for HTML and unknown variables as errors; the texts of the
// language file are the function t(). Compiled templates are kept in the cache folder (and
// compiled again when a template changes).
final class View
{
    private readonly \Twig\Environment $twig;

    public function __construct(string $templates, private readonly array $texts, string|false $cache = false)
    {
        $this->twig = new \Twig\Environment(new \Twig\Loader\FilesystemLoader($templates), [
            'autoescape' => 'html',
            'strict_variables' => true,
            'cache' => $cache,
            'auto_reload' => true,
        ]);
        $this->twig->addFunction(new \Twig\TwigFunction('t', fn(string $key): string => $this->text($key)));
        $this->twig->addFunction(new \Twig\TwigFunction('query',
            static fn(array $fields): string => http_build_query($fields)));
    }

    public function text(string $key): string
    {
        return $this->texts[$key] ?? $key;
    }

    public function render(string $template, array $values): string
    {
        return $this->twig->render($template, $values);
    }
}
